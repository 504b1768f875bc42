#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace brevanta {

// A whole post as written, with the region it was written for.
struct ToldPost {
    QString title;
    QString body;
    QString region;
    bool operator==(const ToldPost &) const = default;
};
// Newest first.
using ToldPosts = QList<ToldPost>;

// What the recent posts said: their sentences, the phrases of their titles, and per place the
// figures each job told (storeys, pressures, temperatures, amounts). A new post is measured
// against it so that, among drafts that all pass the repetition checks, the one that retells
// the least is published: two posts for one area should not read as the same job twice.
class RecentPosts final {
public:
    // A whole post. region may be empty (a stored body whose place is not known): its
    // sentences still count, its figures do not.
    void add_post(const QString &body, const QString &region);
    void add_title(const QString &title);
    // A region whose name in a sentence does not make it another sentence ("수원시 권선동의
    // 현장 이야기는 여기까지입니다" retells the same line of another area). Add the places of
    // the posts and of the post to come before the posts.
    void add_place(const QString &region);
    bool empty() const { return sentences_.isEmpty() && title_pairs_.isEmpty(); }

    // Sentences of text told before, digits aside.
    int told_sentences(const QString &text) const;
    // Sentences of text that retell a run of RUN_WORDS words of an earlier sentence, digits and
    // places aside: one sentence frame told again with another word swapped in reads as the
    // same sentence to a reader of both posts.
    int retold_runs(const QString &text) const;
    static constexpr int RUN_WORDS = 6;
    // Twice, for every earlier post of the same region, the figures it shares with body
    // beyond the first.
    int retold_figures(const QString &body, const QString &region) const;
    // told_sentences(body), plus twice, for every earlier post of the
    // same region, the figures it shares with body beyond the first.
    int body_staleness(const QString &body, const QString &region) const;
    // Word pairs of title already in a recent title; pairs with a word of skip (the place, the
    // service keyword) do not count.
    int title_staleness(const QString &title, const QSet<QString> &skip) const;

    // The sentence keys and figures as measured (for tests and the report).
    static QStringList sentence_keys(const QString &body, const QStringList &places = {});
    static QSet<QString> figures(const QString &body);
    static QStringList title_words(const QString &title);

private:
    struct Told {
        QString region;
        QSet<QString> figures;
    };
    QStringList places_; // place words, longest first
    QSet<QString> sentences_;
    QSet<size_t> runs_; // hashes of the runs of RUN_WORDS words of the sentences told
    // Per sentence of body, the hashes of its runs of RUN_WORDS words, digits and places aside.
    static QList<QList<size_t>> sentence_runs(const QString &body, const QStringList &places);
    QSet<QString> title_pairs_;
    std::vector<Told> told_;
};

} // namespace brevanta
