#include "annotation/Links.h"

#include "foundation/StringUtils.h"

namespace
{
constexpr std::wstring_view kWebSchemes[] = {L"http://", L"https://",    L"ftp://",    L"mailto:", L"gopher://",
                                             L"nntp://", L"prospero://", L"telnet://", L"news:",   L"wais://"};

// Unlike the schemes, these are case-sensitive.
constexpr std::pair<std::wstring_view, LinkKind> kPageLinks[] = {
    {L"page://", LinkKind::Page},
    {L"firstPage();", LinkKind::FirstPage},
    {L"lastPage();", LinkKind::LastPage},
    {L"nextPage();", LinkKind::NextPage},
    {L"previousPage();", LinkKind::PreviousPage},
};
} // namespace

std::optional<LinkKind> ClassifyLink(std::wstring_view text)
{
    if (std::ranges::any_of(kWebSchemes, [&](auto scheme) { return StartsWithNoCase(text, scheme); }))
        return LinkKind::Web;
    if (StartsWithNoCase(text, L"file://"))
        return LinkKind::File;
    for (const auto& [prefix, kind] : kPageLinks)
    {
        if (text.starts_with(prefix))
            return kind;
    }
    return std::nullopt;
}
