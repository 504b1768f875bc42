#pragma once
// The recent titles, openings and bodies that every diversity check compares against, read
// once (entries trimmed, blank ones dropped, newest first) and prepared for matching. A
// generation holds one and checks all its attempts and title candidates against it;
// between posts update() prepares only the entries it has not seen before.

#include "quality/similarity.h"

#include <QStringList>

#include <span>
#include <vector>

namespace brevanta {

inline constexpr int RECENT_TITLES_CONSIDERED = 20;
inline constexpr int RECENT_BODIES_CONSIDERED = 12;

class RecentPosts;

class RecentTexts final {
public:
    // Openings come before bodies, as in _combined_diversity_penalty. There is no default
    // constructor on purpose: a braced {} stays a list in calls of the check functions.
    RecentTexts(const QStringList &titles, const QStringList &openings, const QStringList &bodies);

    // Takes new lists; entries already prepared (by their text) are kept, not redone.
    void update(const QStringList &titles, const QStringList &openings, const QStringList &bodies);

    // Every recent title: the reuse score looks at all of them.
    std::span<const CompareText> all_titles() const { return titles_.prepared; }
    // The first 20 titles, the first 12 openings and bodies: what the penalties look at.
    std::span<const CompareText> titles() const { return first(titles_, RECENT_TITLES_CONSIDERED); }
    std::span<const CompareText> openings() const { return openings_.prepared; }
    std::span<const CompareText> bodies() const { return bodies_.prepared; }

    // What the recent posts told in full, when the caller knows it (null otherwise); the
    // local writer prefers drafts that retell less of it.
    const RecentPosts *posts() const { return posts_; }
    void set_posts(const RecentPosts *posts) { posts_ = posts; }

private:
    struct List {
        QStringList sources; // the cleaned entries the prepared texts were made from
        std::vector<CompareText> prepared;
    };
    static void refresh(List &list, const QStringList &items, int cap);
    static std::span<const CompareText> first(const List &list, int cap);

    List titles_, openings_, bodies_;
    const RecentPosts *posts_ = nullptr;
};

} // namespace brevanta
