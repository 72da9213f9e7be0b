/*
 * Loads, saves, converts and shrinks pictures and checks the outcome by pixels, sizes and leading
 * bytes. The input comes from picture resources in the test program itself or from a small red
 * bitmap that the fixture saves into a scratch folder. Failures matter as much as successes:
 * absent resources, cut-off data, unknown formats and unwritable targets must each come back as an
 * error value or a null pointer.
 */
#include "graphics/GraphicsTest.h"

#include "framework/Com.h"
#include "graphics/ImageFiles.h"
#include "graphics/PictureIds.h"
#include "graphics/ResourceStream.h"

#include <filesystem>
#include <fstream>

namespace
{
const HINSTANCE kModule = GetModuleHandleW(nullptr);

// The span points straight into the loaded module, so nothing has to be freed and the bytes stay
// valid as long as the module is loaded. The id must exist under the given type.
std::span<const uint8_t> ResourceBytes(UINT id, const wchar_t* type)
{
    const HRSRC resource = FindResourceW(kModule, MAKEINTRESOURCEW(id), type);
    return {static_cast<const uint8_t*>(LockResource(LoadResource(kModule, resource))),
            SizeofResource(kModule, resource)};
}

// Gives each test an empty folder and deletes it with all its contents afterwards. The members are
// initialised before the constructor's body runs, so the path is ready when the folder is created.
class ImageFiles : public testing::Test
{
protected:
    ImageFiles() { std::filesystem::create_directory(m_folder); }
    ~ImageFiles() override { std::filesystem::remove_all(m_folder); }

    std::wstring Path(const wchar_t* name) const { return m_folder / name; }

    // Returns the first two bytes, enough to tell the formats apart. For a file that cannot be
    // read both stay zero, which matches no expected signature.
    std::string Signature(const wchar_t* name) const
    {
        std::string bytes(2, '\0');
        std::ifstream(m_folder / name, std::ios::binary).read(bytes.data(), std::ssize(bytes));
        return bytes;
    }

    // The folder's own name has an extension on purpose of the test for "plain": code that looked
    // for the last dot in the whole path would find ".jpg" there and not write a PNG.
    const std::filesystem::path m_folder = std::filesystem::temp_directory_path() / "graphics.jpg";
    const std::shared_ptr<QDBitmap> m_image = SolidBitmap(4, 2, kRed);
};
} // namespace

TEST(Resources, LoadPngsWithAlphaAndRefuseTheRest)
{
    // The unary plus turns the lambda into a plain function pointer, so that both loaders have one
    // type and fit in the same list.
    for (const auto load : {QDBitmapFromResource, +[](UINT id) { return QDBitmapFromPngResource(kModule, id); }})
    {
        const auto flag = load(IDB_FLAG);
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->GetWidth(), 8);
        EXPECT_EQ(PixelOf(*flag, 1, 1), kBlue);
        EXPECT_EQ(PixelOf(*flag, 6, 1) >> 24, 0u);
        // The first id names data that exists but is no image, the second names nothing. Callers
        // see a null pointer for both.
        EXPECT_EQ(load(IDB_NOT_A_PICTURE), nullptr);
        EXPECT_EQ(load(IDB_MISSING), nullptr);
    }
}

TEST(Resources, StreamStaysInsideItsData)
{
    CComPtr<IStream> stream;
    EXPECT_TRUE(FAILED(CreateResourceStream(kModule, MAKEINTRESOURCEW(IDB_MISSING), L"PNG", stream.Put())));
    ASSERT_EQ(CreateResourceStream(kModule, MAKEINTRESOURCEW(IDB_NOT_A_PICTURE), L"PNG", stream.Put()), S_OK);
    // The low 32 bits of 1 << 32 are zero, so an offset cut down to 32 bits would wrongly pass as
    // the start of the data.
    for (const LONGLONG offset : {-1LL, 10LL, 1LL << 32})
        EXPECT_EQ(stream->Seek({.QuadPart = offset}, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);

    char text[8] = {};
    ASSERT_EQ(stream->Seek({.QuadPart = -3}, STREAM_SEEK_END, nullptr), S_OK);
    // Eight bytes are asked for and three are left: a short read still succeeds, and only the next
    // one, with nothing left, gives S_FALSE. The zeroed array ends the text.
    EXPECT_EQ(stream->Read(text, sizeof text, nullptr), S_OK);
    EXPECT_STREQ(text, "789");
    EXPECT_EQ(stream->Read(text, sizeof text, nullptr), S_FALSE);
}

TEST(Images, ACorruptPngOrGifGivesNoBitmap)
{
    for (const auto bytes : {ResourceBytes(IDB_FLAG, L"PNG"), ResourceBytes(IDR_FLAG_ANIMATION, L"GIF")})
    {
        EXPECT_NE(QDBitmapFromBytes(bytes), nullptr);
        // The cuts fall in the headers: 6 bytes are a GIF's whole signature but only part of a
        // PNG's 8. Both resources must be longer than 40 bytes for first() to be valid.
        for (const size_t length : {0, 6, 20, 40})
            EXPECT_EQ(QDBitmapFromBytes(bytes.first(length)), nullptr) << length;
    }
}

TEST(Images, AnAnimationHasFramesAndDelays)
{
    const auto animation = QDBitmapFromBytes(ResourceBytes(IDR_FLAG_ANIMATION, L"GIF"));
    std::vector<int> delays;
    ASSERT_EQ(GetFrameDelays(animation, delays), S_OK);
    EXPECT_THAT(delays, testing::ElementsAre(250, 250));

    GUID dimension{};
    ASSERT_EQ(GetFirstFrameDimension(animation, dimension), 2u);
    // Frames count from 0, so this is the second one. Selecting it changes what reading a pixel
    // returns.
    ASSERT_EQ(animation->SelectActiveFrame(dimension, 1), S_OK);
    EXPECT_EQ(PixelOf(*animation, 1, 1), kRed);

    // A still picture has no delays. The vector holds two from before, so this also shows that a
    // failure empties it.
    EXPECT_EQ(GetFrameDelays(QDBitmapFromResource(IDB_FLAG), delays), E_FAIL);
    EXPECT_THAT(delays, testing::IsEmpty());
}

TEST(Images, SurviveAStreamAndCloneIndependently)
{
    const auto source = SolidBitmap(5, 3, kRed);
    const auto clone = source->CloneBitmap();
    // Painted after the clone was taken, so a clone that shared its pixels would turn blue at this
    // corner.
    source->SetPixel(0, 0, kBlue);

    CComPtr<IStream> stream;
    // The MIME type is compared with case, so the upper-case spelling finds no encoder.
    EXPECT_EQ(SaveImageToStream(clone, stream.Put(), L"IMAGE/PNG"), E_FAIL);
    ASSERT_EQ(SaveImageToStream(clone, stream.Put(), kMimeTypePng), S_OK);
    EXPECT_EQ(PixelOf(QDBitmap(stream.Get()), 0, 0), kRed);
}

TEST_F(ImageFiles, TheExtensionChoosesTheFormat)
{
    // Covers an extension in capitals and a name without one, which falls back to PNG.
    for (const auto& [name, signature] :
         {std::pair(L"a.JPEG", "\xFF\xD8"), {L"a.gif", "GI"}, {L"a.bmp", "BM"}, {L"a.tif", "II"}, {L"plain", "\x89P"}})
    {
        EXPECT_EQ(SaveImageToFile(m_image, Path(name)), S_OK);
        EXPECT_EQ(Signature(name), signature);
    }
}

TEST_F(ImageFiles, FailuresAreReported)
{
    std::ofstream(m_folder / "corrupt.png") << "\x89PNG and no more";
    std::shared_ptr<QDImage> image;
    EXPECT_EQ(LoadImageFile(image, Path(L"corrupt.png")), E_FAIL);
    EXPECT_FALSE(ConvertImageFileToPng(Path(L"corrupt.png"), Path(L"out.png")));

    SaveImageToFile(m_image, Path(L"good.bmp"));
    // The source is good and the target folder does not exist. The same source converts on the
    // next line, so the failure here comes from the target.
    EXPECT_FALSE(ConvertImageFileToPng(Path(L"good.bmp"), Path(L"no folder\\out.png")));
    EXPECT_TRUE(ConvertImageFileToPng(Path(L"good.bmp"), Path(L"out.png")));
    EXPECT_EQ(Signature(L"out.png"), "\x89P");
}

TEST_F(ImageFiles, OnlyTheOwnerDeletesTheFile)
{
    const std::wstring path = Path(L"texture.png");
    SaveImageToFile(m_image, path);
    // Loads the picture and drops it at once. The file has to outlast that, since the owner below
    // opens it again.
    LoadImage(path);
    {
        const QDImage owner(path, true);
        // The clone dies at the end of this statement and must not take the file with it. The file
        // goes when the owner leaves its block.
        EXPECT_TRUE(owner.Clone()->IsValid());
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ImageFiles, ThumbnailsFitTheirBox)
{
    const struct
    {
        // The longer side sets the scale: 400 to 100 is a quarter, so 200 becomes 50. A height of
        // 100 would become 25 and is held to the box's 10, and a height of 1 stays 1 instead of
        // vanishing.
        SIZE source, box, expected;
    } cases[] = {{{400, 200}, {100, 100}, {100, 50}},
                 {{200, 400}, {100, 100}, {50, 100}},
                 {{400, 100}, {100, 10}, {100, 10}},
                 {{400, 1}, {100, 100}, {100, 1}}};
    for (const auto& [source, box, expected] : cases)
    {
        ASSERT_TRUE(SaveThumbnail(SolidBitmap(source.cx, source.cy, kRed), Path(L"small.png"), box.cx, box.cy));
        EXPECT_THAT(GetImageFileSize(Path(L"small.png")), testing::FieldsAre(expected.cx, expected.cy));
    }
}
