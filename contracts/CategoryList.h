#pragma once
// The trail of visited categories and groups of the main window, newest
// first: entry 0 is the newest. The dispatcher and the page builders keep it;
// an empty trail reads as empty text.
#include <deque>
#include <string>

namespace varnel {

class CategoryList {
public:
    // The entry at an index; "" past the end.
    std::string List(int index) const {
        return index >= 0 && index < ListCount() ? items_[static_cast<std::size_t>(index)] : std::string();
    }
    // The newest entry, "" when the trail is empty.
    std::string Newest() const { return List(0); }
    int ListCount() const { return static_cast<int>(items_.size()); }
    // Inserts an entry before the one at `index` (0: as the newest).
    void AddItem(const std::string& text, int index = 0) {
        if (index < 0 || index > ListCount()) index = ListCount();
        items_.insert(items_.begin() + index, text);
    }
    // Removes the entry at an index; nothing past the end.
    void RemoveItem(int index) {
        if (index >= 0 && index < ListCount()) items_.erase(items_.begin() + index);
    }
    void Clear() { items_.clear(); }

private:
    std::deque<std::string> items_;
};

}  // namespace varnel
