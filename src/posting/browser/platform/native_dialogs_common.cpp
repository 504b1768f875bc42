/*
 * Holds the two platform-independent parts of the dialog closer. One tests a window's class and
 * title against a fixed list of file-choice words. The other turns a flat pid/parent table into
 * the pids of one process tree. The Windows enumeration builds the table, asks for the tree, then
 * tests each of the tree's windows with the matcher.
 */
#include "posting/browser/platform/native_dialogs.h"

#include <algorithm>
#include <array>

namespace brevanta::platform {

bool is_native_file_dialog(std::wstring_view window_class, std::wstring_view title)
{
    if (window_class != L"#32770")
        return false;
    static const std::array<std::wstring_view, 6> words{
        L"\uC5F4\uAE30", // 열기
        L"Open",
        L"\uD30C\uC77C \uC5C5\uB85C\uB4DC", // 파일 업로드
        L"File Upload",
        L"Choose File",
        L"Choose File to Upload",
    };
    // A title matches if it contains any listed word anywhere, so "Open" also matches longer
    // titles that contain it.
    return std::any_of(words.begin(), words.end(),
                       [&](std::wstring_view w) { return title.find(w) != std::wstring_view::npos; });
}

std::vector<std::uint32_t> process_tree(std::uint32_t root, const std::vector<ProcessLink> &table)
{
    std::vector<std::uint32_t> tree{root};
    // Breadth-first over the parent links; a pid is taken once, so reused ids cannot loop.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const ProcessLink &link : table) {
            // Entries that name themselves as parent are skipped. The find below takes each pid
            // once, so for root 4 with links 8→4 and 9→8 the result is {4, 8, 9}.
            if (link.parent != tree[i] || link.pid == link.parent)
                continue;
            if (std::find(tree.begin(), tree.end(), link.pid) == tree.end())
                tree.push_back(link.pid);
        }
    }
    return tree;
}

} // namespace brevanta::platform
