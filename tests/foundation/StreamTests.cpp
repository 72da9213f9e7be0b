#include "foundation/BufferStream.h"
#include "foundation/FileStreams.h"
#include "support/ScratchFile.h"

#include <gtest/gtest.h>

using namespace std::literals;

namespace
{
std::string ReadUpTo(IStream* stream, ULONG count, HRESULT expected = S_OK)
{
    std::string text(count, '\0');
    ULONG read = 0;
    EXPECT_EQ(stream->Read(text.data(), count, &read), expected);
    return text.substr(0, read);
}

HRESULT Seek(IStream* stream, int64_t move, DWORD origin)
{
    return stream->Seek({.QuadPart = move}, origin, nullptr);
}
} // namespace

TEST(ReadableStream, ReadsAndSeeksWithinTheFile)
{
    const CScratchFile file("0123456789");
    const auto stream = CreateReadableStreamOnFile(file.Path());
    EXPECT_EQ(ReadUpTo(stream, 6), "012345");
    CComPtr<IStream> clone;
    ASSERT_EQ(stream->Clone(clone.Put()), S_OK);
    EXPECT_EQ(ReadUpTo(stream, 6), "6789");
    ReadUpTo(stream, 6, S_FALSE);
    EXPECT_EQ(ReadUpTo(clone, 1), "6");

    EXPECT_EQ(Seek(stream, -3, STREAM_SEEK_END), S_OK);
    EXPECT_EQ(ReadUpTo(stream, 1), "7");
    EXPECT_EQ(Seek(stream, 11, STREAM_SEEK_SET), STG_E_INVALIDFUNCTION);
    ReadUpTo(stream, 1, S_FALSE);

    ASSERT_TRUE(DeleteFileW(file.Path().c_str()));
    ReadUpTo(stream, 1, E_FAIL);
    EXPECT_EQ(Seek(stream, 0, STREAM_SEEK_SET), E_UNEXPECTED);
    EXPECT_FALSE(CreateReadableStreamOnFile(file.Path()));
}

TEST(ReadableStream, CopiesToAnotherStreamWithoutMoving)
{
    const CScratchFile file("ab" + std::string(29998, 'c'));
    const auto stream = CreateReadableStreamOnFile(file.Path(), 1);
    const auto target = CreateWriteableBufferStream();
    ULARGE_INTEGER written = {};
    EXPECT_EQ(stream->CopyTo(target, {.QuadPart = 25000}, nullptr, &written), S_OK);
    EXPECT_EQ(written.QuadPart, 25000u);
    EXPECT_EQ(target->GetText(), "b" + std::string(24999, 'c'));
    EXPECT_EQ(stream->CopyTo(target, {.QuadPart = 30000}, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(ReadUpTo(stream, 1), "b");
}

TEST(WritableStream, ReplacesTheFileAndReadsBack)
{
    const CScratchFile file("a longer content");
    const auto stream = CreateWritableFileStream(file.Path());
    EXPECT_EQ(stream->Write("abc", 3, nullptr), S_OK);
    EXPECT_EQ(Seek(stream, -2, STREAM_SEEK_CUR), S_OK);
    EXPECT_EQ(ReadUpTo(stream, 9), "bc");
    EXPECT_EQ(file.Content(), "abc");
    EXPECT_FALSE(CreateWritableFileStream(L""));
}

TEST(BufferStream, HandsOutItsBytes)
{
    const auto stream = CreateWriteableBufferStream();
    stream.As<IStream>()->Write("ab\0c", 4, nullptr);
    EXPECT_EQ(stream->GetText(), "ab");
    EXPECT_EQ(stream->Detach(), (std::vector<uint8_t>{'a', 'b', 0, 'c'}));
    EXPECT_EQ(stream->GetSize(), 0u);
}

TEST(WholeFile, IsWrittenAndReadUpToItsFirstNul)
{
    const CScratchFile file;
    std::string text;
    EXPECT_EQ(ReadWholeFile(file.Path(), text), E_INVALIDARG);
    EXPECT_EQ(WriteBufferToFile(file.Path(), {}), E_INVALIDARG);
    EXPECT_EQ(WriteBufferToFile(file.Path(), std::vector<uint8_t>{'a', '\n', 0, 'b'}), S_OK);
    EXPECT_EQ(file.Content(), "a\n\0b"s);
    EXPECT_EQ(ReadWholeFile(file.Path(), text, ">"), S_OK);
    EXPECT_EQ(text, ">a\n");
}
