// The client's component files: where each belongs on this computer, and whether it is there in this client's version.
#pragma once

#include <optional>

#include "foundation/FileVersionInfo.h"
#include "models/Observer.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

// Also the model's hint: this file has been looked at again, or its download was cancelled.
enum class ComponentFile
{
    Loader = 0,
    Client = 1,
    RedrawHooks = 2,
    Hook16 = 3,
    Hook32 = 4,
    MonitorService = 5,
    GdiPlus = 6,
    VideoCodec = 7
};

// A translation has the id of its language.
constexpr ComponentFile LanguageFile(LANGID language)
{
    return static_cast<ComponentFile>(language);
}

enum class FileStatus
{
    OutOfDate = 0, // or missing; so is every file until the expected versions are set
    UpToDate = 1,
    DownloadCancelled = 2
};

class CFileVersionData : public CObservable<ComponentFile>
{
public:
    CFileVersionData();

    // An unknown file is out of date, and has neither name nor folder.
    FileStatus GetUpToDateStatus(ComponentFile id) const;

    // Relative to the folder, with forward slashes.
    std::wstring GetFileName(ComponentFile id) const;

    // What to ask the server for: the file's own name, or for a packed file the name of its zip archive, which holds
    // the file under its own name and is downloaded beside it.
    std::wstring GetDownloadName(ComponentFile id) const;
    bool IsDeliveredPacked(ComponentFile id) const;

    // Ends in a backslash.
    std::wstring GetFileFolder(ComponentFile id) const;

    // For a file that is checked by its version resource, the version that it must have; a download of it must also
    // be named after the file in that resource.
    std::optional<FileVersion> GetExpectedVersion(ComponentFile id) const;

    // Expects this client's own version of every file, and refreshes them all.
    void SetExpectedVersions();
    void RefreshFile(ComponentFile id);
    void MarkDownloadCancelled(ComponentFile id);

private:
    enum class Check
    {
        Exists,
        VersionResource,
        Loadable
    };

    enum class Delivery
    {
        AsIs,
        Packed
    };

    struct Entry
    {
        ComponentFile id;
        std::wstring name;
        std::wstring folder;
        Check check;
        Delivery delivery = Delivery::AsIs;
        FileVersion installedVersion{}; // zero when the file is missing or has none
        bool downloadCancelled = false;
    };

    FileVersion ReadLocalVersion(const Entry& entry) const;
    void RefreshLocalVersion(Entry& entry);

    std::vector<Entry> m_entries;
    FileVersion m_expectedVersion;
};

using IFileVersionModel = const CFileVersionData;
using IFileVersionObserver = CObserver<CFileVersionData>;

} // namespace CorvaneClient
