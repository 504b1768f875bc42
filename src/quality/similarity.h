#pragma once
// The one similarity measure of the program: a gestalt (Ratcliff/Obershelp) matching
// ratio over a normalised form of two texts. It runs many times per post, so a text is
// prepared once (normalised, with its lookup index as the second sequence) and can then be
// matched against any number of others without redoing that work.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brevanta {

// The kept, lower-cased form of one UTF-16 unit, or 0 when the unit is dropped. Only two
// characters outside A-Z lower-case into the kept set: U+0130 (to "i" plus a combining
// dot, which is dropped) and the Kelvin sign U+212A (to "k"). Surrogates belong to
// characters that never lower-case into it, so a code point past U+FFFF is always dropped.
constexpr char16_t compare_unit(char16_t c)
{
    if (c < 0x80) {
        if (c >= u'A' && c <= u'Z')
            return char16_t(c + 32);
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            return c;
        return 0;
    }
    if (c >= 0xAC00 && c <= 0xD7A3)
        return c;
    if (c == 0x0130)
        return u'i';
    if (c == 0x212A)
        return u'k';
    return 0;
}

// Lower-cased, whitespace removed, only ASCII digits, a-z and Hangul syllables kept.
QString _normalize_compare_text(const QString &text);
// The same normalisation applied to a title (recognises one title written differently).
QString _quality_norm_title(const QString &title);
// The normalised form as 16-bit units, written into out (its capacity is reused).
void normalize_compare_units(QStringView text, std::u16string &out);

// A text prepared for matching. Every kept character is a single UTF-16 unit (ASCII or a
// Hangul syllable), so the normalised form is stored as 16-bit units.
class CompareText final {
public:
    CompareText() = default;
    explicit CompareText(QStringView text);
    explicit CompareText(const QString &text) : CompareText(QStringView(text)) {}

    // Replace the text, keeping the buffers (for loops over many texts).
    void assign(QStringView text);
    void assign_normalized(std::u16string_view normalized);

    const std::u16string &normalized() const { return norm_; }
    bool empty() const { return norm_.empty(); }
    std::size_t size() const { return norm_.size(); }

    // Ratio of this text (first sequence) against other (second sequence).
    double similarity_to(const CompareText &other) const;

private:
    friend double text_similarity(std::u16string_view a, const CompareText &b);
    void build_index();

    std::u16string norm_;
    // Index of this text as the second sequence: its distinct characters in order of first
    // appearance, and for keys_[k] the ascending positions positions_[offsets_[k] ..
    // offsets_[k + 1]). Popular characters keep an empty slice: they never anchor a match.
    std::vector<char16_t> keys_;
    std::vector<std::int32_t> offsets_;
    std::vector<std::int32_t> positions_;
};

// Number in [0, 1]: 2 * matched / (len a + len b); 0.0 when either text is empty after
// normalisation. Not symmetric: frequent characters are decided on b. The first sequence
// needs no index, so it may also be given as already normalised units.
double text_similarity(std::u16string_view a, const CompareText &b);
inline double text_similarity(const CompareText &a, const CompareText &b)
{
    return text_similarity(std::u16string_view(a.normalized()), b);
}
double _text_similarity(const QString &a, const QString &b);

// The largest ratio two normalised texts of these lengths can reach (all of the shorter
// one matched), computed as the ratio itself is, so a cut-off on it is exact.
inline double similarity_upper_bound(std::size_t len_a, std::size_t len_b)
{
    if (len_a == 0 || len_b == 0)
        return 0.0;
    return 2.0 * double(len_a < len_b ? len_a : len_b) / double(len_a + len_b);
}

// A cheaper bound: 2 * (characters the two normalised texts share, counted with
// repeats) / (len a + len b). Matched blocks pair equal characters without reuse, so the
// ratio never exceeds it, and it is computed as the ratio is, so a cut-off on it is exact.
// O(len a + len b); used to drop pairs before the full matching.
double similarity_quick_bound(std::u16string_view a, std::u16string_view b);

// Prepares each text once (for lists compared against many texts).
std::vector<CompareText> prepare_compare_texts(const QStringList &texts);

} // namespace brevanta
