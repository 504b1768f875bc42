#pragma once
// Korean particles that agree with the word before them. Phrase tables write one form of a
// particle right after a placeholder ("{work}를"); which form is right depends on the last
// sound of the value filled in ("냉매 압력 점검을", "냉매 보충을", "진공 작업을"). The tables
// keep their text; the agreement is applied when a value is put in.
//
// Pairs handled (after a consonant / after a vowel): 을/를, 이/가, 은/는, 과/와, 으로/로
// (a final ㄹ takes 로), 이었/였, 이라/라, 이나/나.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace brevanta {

enum class FinalSound {
    Vowel,     // no final consonant: 를, 가, 는, 와, 로, 였, 라, 나
    Rieul,     // final ㄹ: like a consonant, except 로 instead of 으로
    Consonant, // any other final consonant: 을, 이, 은, 과, 으로, 이었, 이라, 이나
    Unknown,   // nothing readable at the end (symbols only, empty): the text stays as written
};

// The last sound of a word as it is read aloud: Hangul by its final consonant, digits and
// Latin letters by their Korean reading ("R-410A" ends in 에이, "32" in 이, "10" in 십,
// "LG" in 지, "M" in 엠, "L" in 엘). Trailing blanks, quotes, brackets and punctuation are
// skipped.
FinalSound final_sound(QStringView word);

// A particle written at the start of text (after any closing quotes or brackets, which are
// not part of it): its length and its two forms. length is 0 when there is none.
struct ParticleAt {
    qsizetype offset = 0; // closing quotes and brackets before the particle
    qsizetype length = 0;
    QString after_consonant;
    QString after_vowel;
    QString after_rieul;
};
ParticleAt particle_at(QStringView text);

// The form of a particle (either form may be given: "을" or "를") that agrees with the word.
// A text that is not one of the handled particles comes back unchanged.
QString agreeing_particle(QStringView word, const QString &particle);
// word + the agreeing form of particle ("삼성 벽걸이 에어컨" + "를" gives "...에어컨을").
QString with_particle(const QString &word, const QString &particle);

// Puts value in front of the text that follows it, with a particle at the start of that text
// made to agree with the value. Returns value + the corrected following text's first
// particle; *consumed says how many characters of following were used (0 when none).
QString value_with_following_particle(const QString &value, QStringView following, qsizetype *consumed);

// Every place where one of the values is followed by a particle that disagrees with it,
// as "value+particle" texts (empty when all agree). Used by the checks of generated posts.
QStringList particle_disagreements(const QString &text, const QStringList &values);

} // namespace brevanta
