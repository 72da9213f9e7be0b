#include "protocol/VideoMessages.h"

namespace CorvaneClient
{

void CVideoStartMessage::Fields(CFieldArchive& fields)
{
    BITMAPINFOHEADER& header = bitmapInfo.bmiHeader;
    fields(senderId, codecType, frameRate);
    fields(header.biSize, header.biWidth, header.biHeight, header.biPlanes, header.biBitCount, header.biCompression,
           header.biSizeImage, header.biXPelsPerMeter, header.biYPelsPerMeter, header.biClrUsed, header.biClrImportant);
    fields(recipientId);
}

} // namespace CorvaneClient
