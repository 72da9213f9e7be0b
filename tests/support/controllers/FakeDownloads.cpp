/*
 * Serves downloads from memory. The opener looks up a name in the map that Offer fills, and gives
 * out a CFakeDownload that copies the content with a position of its own, so one file can be
 * downloaded several times at once. Opener and downloads share ownership of the map and may
 * outlive the CFakeDownloads.
 */
#include "support/controllers/FakeDownloads.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{

class CFakeDownload final : public IDownload
{
public:
    explicit CFakeDownload(std::shared_ptr<const CFakeDownloads::File> file) : m_file(std::move(file)) {}

    std::uint32_t GetSize() const override { return m_file->announcedSize; }

    std::optional<std::size_t> Read(std::span<std::uint8_t> buffer, std::wstring&) override
    {
        constexpr DWORD kTrickleMs = 10;
        if (m_file->slow)
        {
            Sleep(kTrickleMs);
            // Needs a buffer of at least one byte.
            buffer = buffer.first(1);
        }
        // Copies what is left, at most a buffer full: 10 bytes through a buffer of 4 come as 4, 4
        // and 2, and then 0 at the end.
        const std::size_t count =
            m_file->content.copy(reinterpret_cast<char*>(buffer.data()), buffer.size(), m_position);
        m_position += count;
        return count;
    }

private:
    const std::shared_ptr<const CFakeDownloads::File> m_file;
    std::size_t m_position = 0;
};

} // namespace

CFakeDownloads::File& CFakeDownloads::Offer(const std::wstring& name, std::string content)
{
    File& file = (*m_files)[name];
    // Taken before the move empties `content`. The caller can change it through the returned
    // reference, to announce a size that the content does not have.
    file.announcedSize = static_cast<std::uint32_t>(content.size());
    file.content = std::move(content);
    return file;
}

DownloadOpener CFakeDownloads::GetOpener() const
{
    return [files = m_files](const DownloadServer&, const std::wstring& name,
                             std::wstring& error) -> std::unique_ptr<IDownload> {
        if (const auto found = files->find(name); found != files->end())
            return std::make_unique<CFakeDownload>(std::shared_ptr<const File>(files, &found->second));
        error = L"No such file";
        return nullptr;
    };
}

} // namespace CorvaneClient
