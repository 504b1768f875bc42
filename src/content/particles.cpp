/*
 * Chooses the Korean particle form that agrees with the last sound of a word. final_sound reads
 * that sound from a unit suffix, a Hangul final, a digit or a Latin letter. particle_at recognises
 * a known particle at the start of text, after closing quotes. form_for then picks one of its
 * forms. agreeing_particle, value_with_following_particle and particle_disagreements combine these
 * to correct one particle, correct the text after a value, or list mismatches in generated text.
 */
#include "content/particles.h"

#include "common/text.h"

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

constexpr char32_t HANGUL_FIRST = 0xAC00;
constexpr char32_t HANGUL_LAST = 0xD7A3;
constexpr int RIEUL_FINAL = 8; // index of ㄹ among the 28 finals (0 = none)

bool is_syllable(char32_t cp)
{
    return cp >= HANGUL_FIRST && cp <= HANGUL_LAST;
}

bool is_ascii_digit(char32_t cp)
{
    return cp >= u'0' && cp <= u'9';
}

bool is_ascii_letter(char32_t cp)
{
    return (cp >= u'a' && cp <= u'z') || (cp >= u'A' && cp <= u'Z');
}

// Quotes and brackets that may close a value before its particle ("'찬바람 약함'이었고").
bool is_closer(QChar c)
{
    static const QString closers = u"'\"’”)]」』"_s;
    return closers.contains(c);
}

// Only the last digit decides the reading, with zero as a special case.
FinalSound digit_sound(const QList<char32_t> &cps, qsizetype last)
{
    if (cps.at(last) != u'0') {
        // 일 이 삼 사 오 육 칠 팔 구
        static constexpr FinalSound by_digit[10] = {
            FinalSound::Consonant, FinalSound::Rieul, FinalSound::Vowel,     FinalSound::Consonant,
            FinalSound::Vowel,     FinalSound::Vowel, FinalSound::Consonant, FinalSound::Rieul,
            FinalSound::Rieul,     FinalSound::Vowel};
        // Indexed by digit value. The zero entry is never reached, because zero returns below.
        // "32" ends in 2, read 이, so it gives Vowel.
        return by_digit[cps.at(last) - u'0'];
    }
    // A final zero is read as 영, 십, 백, 천, 만 or 억: all end in a consonant other than ㄹ.
    return FinalSound::Consonant;
}

FinalSound letter_sound(char32_t cp)
{
    // Folds ASCII lower case to upper, so one comparison covers both cases.
    const char32_t up = (cp >= u'a' && cp <= u'z') ? cp - (u'a' - u'A') : cp;
    if (up == u'L' || up == u'R') // 엘, 알
        return FinalSound::Rieul;
    if (up == u'M' || up == u'N') // 엠, 엔
        return FinalSound::Consonant;
    return FinalSound::Vowel; // 에이, 비, 씨, ... 에스, 엑스, 제트
}

struct ParticlePair {
    QString consonant;
    QString vowel;
    bool rieul_takes_vowel_form = false; // 으로/로
    bool needs_boundary = false;         // 이/가: only before a non-syllable ("가스" is no particle)
};

// Longest forms first, so "이었" wins over "이".
const QList<ParticlePair> &particle_pairs()
{
    static const QList<ParticlePair> pairs = {
        {u"으로"_s, u"로"_s, true, false},  {u"이었"_s, u"였"_s, false, false},
        {u"이라"_s, u"라"_s, false, false}, {u"이나"_s, u"나"_s, false, false},
        {u"을"_s, u"를"_s, false, false},   {u"은"_s, u"는"_s, false, false},
        {u"과"_s, u"와"_s, false, false},   {u"이"_s, u"가"_s, false, true},
    };
    return pairs;
}

QString form_for(FinalSound sound, const ParticleAt &p)
{
    switch (sound) {
    case FinalSound::Vowel:
        return p.after_vowel;
    case FinalSound::Rieul:
        return p.after_rieul;
    case FinalSound::Consonant:
        return p.after_consonant;
    case FinalSound::Unknown:
        break;
    }
    // Unknown yields an empty string, which every caller treats as "keep the text as written".
    return QString();
}

} // namespace

FinalSound final_sound(QStringView word)
{
    // A number with its unit is read with the unit's name: "220g" is 이백이십 그램, "16m" 십육 미터.
    static const struct {
        const char16_t *unit;
        FinalSound sound;
    } units[] = {{u"kgf/cm²", FinalSound::Vowel}, {u"N·m", FinalSound::Vowel}, {u"kg", FinalSound::Consonant},
                 {u"mm", FinalSound::Vowel},      {u"cm", FinalSound::Vowel},  {u"km", FinalSound::Vowel},
                 {u"g", FinalSound::Consonant},   {u"m", FinalSound::Vowel},   {u"°C", FinalSound::Vowel},
                 {u"%", FinalSound::Vowel}};
    // A unit counts only with a digit right before it: "220g" gives Consonant, while "bag" falls
    // through. "kg", "mm", "cm" and "km" come before "g" and "m", so "5kg" is read with its full
    // unit.
    for (const auto &u : units) {
        const QStringView unit(u.unit);
        if (word.size() > unit.size() && word.endsWith(unit)
            && is_ascii_digit(word.at(word.size() - unit.size() - 1).unicode()))
            return u.sound;
    }
    const QList<char32_t> cps = to_code_points(word.toString());
    // Walks back over trailing symbols and blanks until the first character that has a reading.
    for (qsizetype i = cps.size() - 1; i >= 0; --i) {
        const char32_t cp = cps.at(i);
        if (is_syllable(cp)) {
            // Syllables from U+AC00 are ordered so that the offset modulo 28 is the final index.
            // For 을 (U+C744) the offset is 6980, and 6980 % 28 = 8, which gives Rieul.
            const int final_index = int((cp - HANGUL_FIRST) % 28);
            if (final_index == 0)
                return FinalSound::Vowel;
            return final_index == RIEUL_FINAL ? FinalSound::Rieul : FinalSound::Consonant;
        }
        if (is_ascii_digit(cp))
            return digit_sound(cps, i);
        if (is_ascii_letter(cp))
            return letter_sound(cp);
        // Other letters and digits (another script, jamo) have no reading we can rely on.
        const QString s = from_code_point(cp);
        // Stops at any other letter or digit, so a reading is never taken from a character further
        // back.
        if (s.at(0).isLetterOrNumber())
            return FinalSound::Unknown;
    }
    return FinalSound::Unknown;
}

ParticleAt particle_at(QStringView text)
{
    ParticleAt at;
    qsizetype i = 0;
    // Leading closers are skipped but counted in offset: "'이었고" gives offset 1 and length 2.
    while (i < text.size() && is_closer(text.at(i)))
        ++i;
    const QStringView rest = text.mid(i);
    for (const ParticlePair &pair : particle_pairs()) {
        // Within a pair the consonant form is tried first. Pairs are tried in table order, so a
        // longer particle is matched before a shorter one that is its prefix.
        for (const QString *form : {&pair.consonant, &pair.vowel}) {
            if (!rest.startsWith(*form))
                continue;
            // For 이/가, a form followed by another syllable is not a particle. This keeps "가스"
            // after a value from being read as 가.
            if (pair.needs_boundary && rest.size() > form->size() &&
                is_syllable(rest.at(form->size()).unicode()))
                continue;
            at.offset = i;
            at.length = form->size();
            at.after_consonant = pair.consonant;
            at.after_vowel = pair.vowel;
            // Only 으로/로 gives a final ㄹ the vowel form 로. Every other pair uses the consonant form
            // after ㄹ.
            at.after_rieul = pair.rieul_takes_vowel_form ? pair.vowel : pair.consonant;
            return at;
        }
    }
    return at;
}

QString agreeing_particle(QStringView word, const QString &particle)
{
    const ParticleAt p = particle_at(particle);
    // Only a bare particle is changed. "을까" or "'을" comes back unchanged, because the length or
    // offset does not match.
    if (p.length == 0 || p.offset != 0 || p.length != particle.size())
        return particle;
    const QString form = form_for(final_sound(word), p);
    return form.isEmpty() ? particle : form;
}

QString with_particle(const QString &word, const QString &particle)
{
    return word + agreeing_particle(word, particle);
}

QString value_with_following_particle(const QString &value, QStringView following, qsizetype *consumed)
{
    *consumed = 0;
    const ParticleAt p = particle_at(following);
    if (p.length == 0)
        return value;
    // When the sound is Unknown, *consumed stays 0, so the caller keeps following as it is.
    const QString form = form_for(final_sound(value), p);
    if (form.isEmpty())
        return value;
    *consumed = p.offset + p.length;
    // Closers stay between the value and the particle. Value "약함" with following "'였고" gives
    // "약함'이었고" and *consumed 2.
    return value + following.left(p.offset).toString() + form;
}

QStringList particle_disagreements(const QString &text, const QStringList &values)
{
    QStringList found;
    for (const QString &raw : values) {
        const QString value = raw.trimmed();
        if (value.isEmpty())
            continue;
        const FinalSound sound = final_sound(value);
        if (sound == FinalSound::Unknown)
            continue;
        // Every occurrence is checked. The search resumes at pos + 1, so overlapping occurrences
        // are found too.
        for (qsizetype pos = text.indexOf(value); pos >= 0; pos = text.indexOf(value, pos + 1)) {
            const QStringView after = QStringView(text).mid(pos + value.size());
            const ParticleAt p = particle_at(after);
            if (p.length == 0)
                continue;
            const QString written = after.mid(p.offset, p.length).toString();
            // Reports the value with what follows it up to the particle. For value "점검" followed
            // by "를", 검 ends in a consonant, so "점검를" is listed.
            if (written != form_for(sound, p))
                found.append(value + after.left(p.offset + p.length).toString());
        }
    }
    return found;
}

} // namespace brevanta
