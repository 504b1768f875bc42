#pragma once
// The one similarity measure of the program: a gestalt (Ratcliff/Obershelp) matching
// ratio over a normalised form of two texts. It runs many times per post, so a text is
// prepared once (normalised, with its lookup index as the second sequence) and can then be
// matched against any number of others without redoing that work.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace brevanta {

// Lower-cased, whitespace removed, only ASCII digits, a-z and Hangul syllables kept.
QString _normalize_compare_text(const QString &text);
// The same normalisation applied to a title (recognises one title written differently).
QString _quality_norm_title(const QString &title);

// A text prepared for matching. Every kept character is a single UTF-16 unit (ASCII or a
// Hangul syllable), so the normalised form is stored as 16-bit units.
class CompareText final {
public:
    CompareText() = default;
    explicit CompareText(const QString &text);

    const std::u16string &normalized() const { return norm_; }
    bool empty() const { return norm_.empty(); }
    std::size_t size() const { return norm_.size(); }

    // Ratio of this text (first sequence) against other (second sequence).
    double similarity_to(const CompareText &other) const;

private:
    friend double text_similarity(const CompareText &a, const CompareText &b);
    void build_index();

    std::u16string norm_;
    // Index of this text as the second sequence: the distinct non-popular characters in
    // ascending order, and for each the ascending positions where it occurs
    // (positions_[offsets_[k] .. offsets_[k + 1]) for keys_[k]).
    std::vector<char16_t> keys_;
    std::vector<std::int32_t> offsets_;
    std::vector<std::int32_t> positions_;
};

// Number in [0, 1]: 2 * matched / (len a + len b); 0.0 when either text is empty after
// normalisation. Not symmetric: frequent characters are decided on b.
double text_similarity(const CompareText &a, const CompareText &b);
double _text_similarity(const QString &a, const QString &b);

// Prepares each text once (for lists compared against many texts).
std::vector<CompareText> prepare_compare_texts(const QStringList &texts);

} // namespace brevanta
