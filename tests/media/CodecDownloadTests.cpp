// The codec library from the master server, packed in a zip archive, with the real library.
#include "controllers/files/FileTransferController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/ModulePaths.h"
#include "foundation/ZipArchive.h"
#include "models/video/VideoCodecFFmpeg.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{
namespace
{

constexpr ComponentFile kCodec = ComponentFile::VideoCodec;
constexpr int kH263 = 3;

// Reads from the dist folder beside the directory of the running module, so the shipped libraries
// must be there before these tests run.
std::string ShippedLibrary(const std::wstring& name = L"libffmpeg.dll")
{
    return ReadWholeFile(GetModuleDirectory() + L"\\..\\dist\\" + name);
}

// Works in the folder that the client itself reports for the codec, not in a scratch folder. That
// is why the installed files are removed both before and after every test.
class CodecDownload : public testing::Test
{
protected:
    CodecDownload()
    {
        // Clears what an interrupted run may have left behind, as a library that is already there
        // would change the first status check.
        DeleteInstalled();
        client.manager.GetMasterServerConnectionController()->HandleSetConnectionState(MasterServerState::LoggedIn);
    }
    // The body runs before the members are destroyed, so the paths can still be asked of the file
    // version model.
    ~CodecDownload() override { DeleteInstalled(); }

    void DeleteInstalled() const
    {
        // Results are ignored because usually some of these files don't exist.
        for (const std::wstring& file : {Installed(), Folder() + L"libffmpeg.zip", Installed() + L"._UNPACKED"})
            DeleteFileW(file.c_str());
    }

    IFileVersionModel& Files() const { return versions.GetModel(); }
    std::wstring Folder() const { return Files().GetFileFolder(kCodec); }
    std::wstring Installed() const { return Folder() + Files().GetFileName(kCodec); }

    // The library under its own name, packed as the server sends it.
    std::string Pack(const std::string& library) const
    {
        // An EXPECT, since a fatal assertion can't be used in a function that returns a value.
        EXPECT_TRUE(ZipSingleFile(scratch.Write(L"libffmpeg.dll", library), scratch / L"packed.zip"));
        return ReadWholeFile(scratch / L"packed.zip");
    }

    // Starts the update and waits until the transfer is idle, whether it succeeded or failed;
    // callers check the outcome themselves. A failed assertion leaves only this function, not the
    // calling test.
    void Download()
    {
        versions.MakeFileUpToDate(kCodec);
        ASSERT_TRUE(WaitUntil([&] { return transfer.GetModel().IsIdle(); }));
    }

    CTestClient client;
    CFileTransferController& transfer = *client.manager.GetFileTransferController();
    CFileVersionController& versions = *client.manager.GetFileVersionController();
    const CScratchFolder scratch;
};

TEST_F(CodecDownload, InstallsThePublishersLibraryWhichThenLoads)
{
    EXPECT_EQ(Files().GetUpToDateStatus(kCodec), FileStatus::OutOfDate);
    client.downloads.Offer(L"libffmpeg.zip", Pack(ShippedLibrary()));
    Download();
    EXPECT_EQ(Files().GetUpToDateStatus(kCodec), FileStatus::UpToDate);
    EXPECT_EQ(ReadWholeFile(Installed()), ShippedLibrary());
    // The archive is just a means of delivery and must be gone after unpacking.
    EXPECT_EQ(GetFileAttributesW((Folder() + L"libffmpeg.zip").c_str()), INVALID_FILE_ATTRIBUTES);

    CVideoCodecFFmpeg codec(Installed());
    EXPECT_TRUE(codec.InitDecoder(kH263, {176, 144}));
}

TEST_F(CodecDownload, AnUnusableDownloadLeavesTheOldLibraryAsItWas)
{
    std::string forged = ShippedLibrary();
    // Flips one bit in the middle and keeps the size, so only a check of the contents can notice
    // it. It is packed afterwards, so the archive itself is intact.
    forged.at(forged.size() / 2) ^= 1;
    std::string packed = Pack(ShippedLibrary());
    std::string damaged = packed;
    // Here the archive is altered, not the library inside it, so the failure comes while
    // unpacking.
    damaged.at(damaged.size() / 2) ^= 0x55;

    const struct
    {
        const char* what;
        std::string content;
        // Zero keeps the size that the offer set by itself. Only the cut-off case differs: it
        // announces the full archive but delivers half of it.
        std::uint32_t announcedSize;
        // Each case names its own message, which shows that the download was rejected for the
        // intended reason and not by some other step.
        const wchar_t* logged;
    } cases[] = {
        {"forged", Pack(forged), 0, L"is not signed by the publisher"},
        {"another of the publisher's libraries", Pack(ShippedLibrary(L"redrawhooks.dll")), 0,
         L"is another file or another version"},
        {"not packed", ShippedLibrary(), 0, L"not a zip archive"},
        {"damaged", damaged, 0, L"Couldn't unpack"},
        {"cut off", packed.substr(0, packed.size() / 2), static_cast<std::uint32_t>(packed.size()),
         L"Data download error"},
    };
    for (const auto& each : cases)
    {
        // Puts the old library back for every case, so that one case can't influence the next.
        scratch.Write(L"old.dll", "the old library");
        CopyFileW((scratch / L"old.dll").c_str(), Installed().c_str(), FALSE);
        CFakeDownloads::File& offered = client.downloads.Offer(L"libffmpeg.zip", each.content);
        if (each.announcedSize)
            offered.announcedSize = each.announcedSize;
        // A new capture for each case, so a message from an earlier one can't satisfy the check.
        const CLogCapture log;
        Download();
        EXPECT_EQ(ReadWholeFile(Installed()), "the old library") << each.what;
        EXPECT_EQ(Files().GetUpToDateStatus(kCodec), FileStatus::OutOfDate) << each.what;
        EXPECT_TRUE(log.Contains(each.logged)) << each.what;
        for (const wchar_t* leftover : {L"libffmpeg.zip", L"libffmpeg.dll._UNPACKED", L"libffmpeg.zip._TEMP"})
            EXPECT_EQ(GetFileAttributesW((Folder() + leftover).c_str()), INVALID_FILE_ATTRIBUTES)
                << each.what << ' ' << leftover;
    }
}

// A library that was found good is not checked again while it stays the same, and is checked when it changes.
TEST(CodecLibrary, IsCheckedAgainOnceItsContentsChange)
{
    const CScratchFolder scratch;
    const std::string shipped = ShippedLibrary();
    std::string forged = shipped;
    forged.at(forged.size() / 2) ^= 1;
    const std::wstring path = scratch.Write(L"libffmpeg.dll", shipped);
    // The codec is a temporary that is gone when the lambda returns. Windows doesn't let a loaded
    // DLL be overwritten, and the file is rewritten between the calls.
    const auto opens = [&] { return CVideoCodecFFmpeg(path).InitDecoder(kH263, {176, 144}); };

    EXPECT_TRUE(opens());
    EXPECT_TRUE(opens());
    scratch.Write(L"libffmpeg.dll", forged);
    {
        const CLogCapture log;
        EXPECT_FALSE(opens());
        EXPECT_TRUE(log.Contains(L"Refusing to use"));
    }
    // The refusal must not stick to the path: with the original bytes back, the library opens
    // again.
    scratch.Write(L"libffmpeg.dll", shipped);
    EXPECT_TRUE(opens());
}

} // namespace
} // namespace CorvaneClient
