// Filter conversion, icons and type names for the file dialog.
#include "ui/file_dialog.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <algorithm>

namespace app::ui {

std::vector<std::string> qt_name_filters(const std::string& filter)
{
    std::vector<std::string> parts;
    if (filter.empty()) return {};
    std::string::size_type start = 0;
    while (true) {
        const auto bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<std::string> filters;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string pattern = i + 1 < parts.size() ? parts[i + 1] : std::string();
        std::replace(pattern.begin(), pattern.end(), ';', ' ');
        if (pattern.empty()) pattern.push_back('*');
        // Qt reads the patterns from the last parentheses. A description that already ends in its own patterns
        // is shown once, as written; any other gets them appended.
        const std::string& description = parts[i];
        const auto open = description.rfind('(');
        if (open != std::string::npos && description.back() == ')') {
            std::string shown = description.substr(open + 1, description.size() - open - 2);
            std::replace(shown.begin(), shown.end(), ';', ' ');
            if (shown == pattern) {
                filters.push_back(description.substr(0, open + 1) + pattern + ")");
                continue;
            }
        }
        filters.push_back(description + " (" + pattern + ")");
    }
    return filters;
}

QIcon name_only_icon_provider::icon(const QFileInfo& info) const
{
    // The desktop's own file icons are not asked either: some of them look into the file as well.
    if (info.isRoot()) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    const QMimeType by_name = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    QIcon themed = QIcon::fromTheme(by_name.iconName());
    if (themed.isNull()) themed = QIcon::fromTheme(by_name.genericIconName());
    return themed.isNull() ? icon(File) : themed;
}

QString name_only_icon_provider::type(const QFileInfo& info) const
{
    // Qt's answer for anything but a plain file (folder, link, device, pipe) comes from its kind, not its content.
    if (!info.isFile()) return QFileIconProvider::type(info);
    const QMimeType by_name = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return by_name.comment().isEmpty() ? by_name.name() : by_name.comment();
}

}  // namespace app::ui
