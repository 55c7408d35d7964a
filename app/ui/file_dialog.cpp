// Filter conversion for the file dialog.
#include "ui/file_dialog.h"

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

}  // namespace app::ui
