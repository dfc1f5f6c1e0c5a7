#include "persian/stom.h"

#include "persian/codepage1256.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

// ---------------------------------------------------------------- calendar

void TStoM::gregorian_to_jalali(int gy, int gm, int gd, int &jy, int &jm, int &jd)
{
    static const int cumulative[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // The leap day of year gy counts only from March on.
    const int y2 = gm > 2 ? gy + 1 : gy;
    long days = 355666L + 365L * gy + (y2 + 3) / 4 - (y2 + 99) / 100 + (y2 + 399) / 400 + gd + cumulative[gm];
    jy = -1595 + 33 * int(days / 12053);
    days %= 12053;
    jy += 4 * int(days / 1461);
    days %= 1461;
    if (days > 365) {
        jy += int((days - 1) / 365);
        days = (days - 1) % 365;
    }
    if (days < 186) {
        jm = 1 + int(days / 31);
        jd = 1 + int(days % 31);
    } else {
        jm = 7 + int((days - 186) / 30);
        jd = 1 + int((days - 186) % 30);
    }
}

QString TStoM::miltosham2(const QString &dt)
{
    const int gy = QStringView(dt).left(4).toInt();
    const int gm = QStringView(dt).mid(5, 2).toInt();
    const int gd = QStringView(dt).right(2).toInt();
    int jy = 0, jm = 0, jd = 0;
    gregorian_to_jalali(gy, gm, gd, jy, jm, jd);
    const auto twoDigits = [](int n) { return (u"0"_s + QString::number(n)).right(2); };
    return QString::number(jy) + twoDigits(jm) + twoDigits(jd);
}

QString TStoM::curdate()
{
    const QDate today = QDate::currentDate();
    const auto padded = [](int n) { return n < 10 ? u"0"_s + QString::number(n) : QString::number(n); };
    return miltosham2(QString::number(today.year()) + u'/' + padded(today.month()) + u'/' + padded(today.day()));
}

// ---------------------------------------------------------------- Iran System code page

namespace {

enum class JoinClass { None, Joining, RightJoining, Digit };

// One Windows letter and its Iran System shapes (0: the letter has no such shape).
struct DosLetter {
    char16_t ch;
    JoinClass cls;
    unsigned char isolated, initial, final;
};

constexpr JoinClass J = JoinClass::Joining;
constexpr JoinClass R = JoinClass::RightJoining;

// Writing side. A letter joined on both sides takes its initial shape; ئ has no
// final shape in the code page and keeps 0x8E, which reads back as ئ.
constexpr std::array<DosLetter, 36> dosLetters = {{
    {u'\u0622', R, 0x8D, 0, 0x8D},    {u'\u0626', J, 0x8E, 0x8E, 0x8E}, {u'\u0621', R, 0x8F, 0, 0x8F},
    {u'\u0627', R, 0x90, 0, 0x91},    {u'\u0628', J, 0x92, 0x93, 0x92}, {u'\u067E', J, 0x94, 0x95, 0x94},
    {u'\u062A', J, 0x96, 0x97, 0x96}, {u'\u062B', J, 0x98, 0x99, 0x98}, {u'\u062C', J, 0x9A, 0x9B, 0x9A},
    {u'\u0686', J, 0x9C, 0x9D, 0x9C}, {u'\u062D', J, 0x9E, 0x9F, 0x9E}, {u'\u062E', J, 0xA0, 0xA1, 0xA0},
    {u'\u062F', R, 0xA2, 0, 0xA2},    {u'\u0630', R, 0xA3, 0, 0xA3},    {u'\u0631', R, 0xA4, 0, 0xA4},
    {u'\u0632', R, 0xA5, 0, 0xA5},    {u'\u0698', R, 0xA6, 0, 0xA6},    {u'\u0633', J, 0xA7, 0xA8, 0xA7},
    {u'\u0634', J, 0xA9, 0xAA, 0xA9}, {u'\u0635', J, 0xAB, 0xAC, 0xAB}, {u'\u0636', J, 0xAD, 0xAE, 0xAD},
    {u'\u0637', J, 0xAF, 0xAF, 0xAF}, {u'\u0638', J, 0xE0, 0xE0, 0xE0}, {u'\u0639', J, 0xE1, 0xE4, 0xE2},
    {u'\u063A', J, 0xE5, 0xE8, 0xE6}, {u'\u0641', J, 0xE9, 0xEA, 0xE9}, {u'\u0642', J, 0xEB, 0xEC, 0xEB},
    {u'\u0643', J, 0xED, 0xEE, 0xED}, {u'\u06AF', J, 0xEF, 0xF0, 0xEF}, {u'\u0644', J, 0xF1, 0xF3, 0xF1},
    {u'\u0645', J, 0xF4, 0xF5, 0xF4}, {u'\u0646', J, 0xF6, 0xF7, 0xF6}, {u'\u0648', R, 0xF8, 0, 0xF8},
    {u'\u0647', J, 0xF9, 0xFB, 0xF9}, {u'\u06CC', J, 0xFD, 0xFE, 0xFC}, {u'\u064A', J, 0xFD, 0xFE, 0xFC},
}};

constexpr unsigned char lamAlef = 0xF2;
constexpr char16_t alef = u'\u0627';
constexpr char16_t lam = u'\u0644';

// Every letter of the table lies in the Arabic block; an index over it makes
// the lookup one step (wintodos asks it several times per character).
const DosLetter *dosLetter(QChar ch)
{
    static const auto index = [] {
        std::array<const DosLetter *, 0x100> table{};
        for (const DosLetter &l : dosLetters)
            table[size_t(l.ch - 0x0600)] = &l;
        return table;
    }();
    static_assert(std::all_of(dosLetters.begin(), dosLetters.end(),
                              [](const DosLetter &l) { return l.ch >= 0x0600 && l.ch <= 0x06FF; }));
    const char16_t u = ch.unicode();
    return u >= 0x0600 && u <= 0x06FF ? index[size_t(u - 0x0600)] : nullptr;
}

JoinClass joinClass(QChar ch)
{
    if (ch >= u'0' && ch <= u'9')
        return JoinClass::Digit;
    const DosLetter *l = dosLetter(ch);
    return l ? l->cls : JoinClass::None;
}

bool isLetter(QChar ch)
{
    const JoinClass c = joinClass(ch);
    return c == JoinClass::Joining || c == JoinClass::RightJoining;
}

// Reading side: the Windows character of every Iran System byte from 0x80 up
// (0: the byte is not a letter, digit or sign of the code page), and whether
// the byte is the final or isolated shape of a joining letter.
struct DosByte {
    char16_t ch;
    bool endsWordPart;
};

const std::array<DosByte, 128> &dosBytes()
{
    static const std::array<DosByte, 128> table = [] {
        std::array<DosByte, 128> t{};
        const auto set = [&t](int from, int to, char16_t ch) {
            for (int b = from; b <= to; ++b)
                t[size_t(b - 0x80)].ch = ch;
        };
        for (int d = 0; d < 10; ++d)
            set(0x80 + d, 0x80 + d, char16_t(u'0' + d));
        set(0x8A, 0x8A, u'\u060C');
        set(0x8B, 0x8B, u'\u0640');
        set(0x8C, 0x8C, u'\u061F');
        for (const DosLetter &l : dosLetters) {
            if (l.ch == u'\u064A' || l.ch == u'\u0643')
                continue; // read back as ی and ک
            set(l.isolated, l.isolated, l.ch);
            if (l.initial)
                set(l.initial, l.initial, l.ch);
            set(l.final, l.final, l.ch);
        }
        set(0xE1, 0xE4, u'\u0639');
        set(0xE5, 0xE8, u'\u063A');
        set(0xED, 0xEE, u'\u06A9');
        set(0xF9, 0xFB, u'\u0647');
        set(0xFC, 0xFE, u'\u06CC');
        for (int b : {0x8F, 0x92, 0x94, 0x96, 0x98, 0x9A, 0x9C, 0x9E, 0xA0, 0xA7, 0xA9, 0xAB, 0xAD, 0xE1,
                      0xE2, 0xE5, 0xE6, 0xE9, 0xEB, 0xED, 0xEF, 0xF1, 0xF4, 0xF6, 0xF9, 0xFC, 0xFD})
            t[size_t(b - 0x80)].endsWordPart = true;
        return t;
    }();
    return table;
}

// The byte a DOS text character stands for (-1: none).
int dosByte(QChar ch)
{
    return cp1256::byteOf(ch);
}

const DosByte *dosByteEntry(QChar ch)
{
    const int b = dosByte(ch);
    if (b < 0x80)
        return nullptr;
    const DosByte &e = dosBytes()[size_t(b - 0x80)];
    return e.ch ? &e : nullptr;
}

QChar dosChar(int byte)
{
    return cp1256::charOf(static_cast<unsigned char>(byte));
}

bool isLowSpace(QChar ch)
{
    return ch.unicode() <= 0x20;
}

QString trimLow(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && isLowSpace(s.at(from)))
        ++from;
    while (to > from && isLowSpace(s.at(to - 1)))
        --to;
    return s.mid(from, to - from);
}

// Characters that Windows text carries but the Iran System table does not:
// forms of the same letter, and invisible marks. Whatever else would be written
// as a byte that reads back as another letter or digit becomes a plain sign.
// Every character becomes one character or none (-1).
int closeForDos(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80)
        return u;                   // ASCII stands for itself
    if (u >= 0x06F0 && u <= 0x06F9) // Persian digits
        return u'0' + (u - 0x06F0);
    if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic digits
        return u'0' + (u - 0x0660);
    if (u >= 0x064B && u <= 0x0652) // vowel marks
        return -1;
    switch (u) {
    case 0x06A9:
        return 0x0643; // ک is written as the kaf of the table
    case 0x200C:
    case 0x00A0:
        return u' '; // non-joiner, no-break space
    case 0x200D:
    case 0x200E:
    case 0x200F:
    case 0x00AD:
        return -1;
    case 0x0649:
        return 0x06CC; // ى
    case 0x0623:
    case 0x0625:
        return alef; // أ إ
    case 0x0629:
        return 0x0647; // ة
    case 0x2018:
    case 0x2019:
    case 0x201A:
        return u'\'';
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x00AB:
        return u'"';
    case 0x2013:
    case 0x2014:
        return u'-';
    case 0x00E0:
    case 0x00E2:
        return u'a';
    case 0x00E7:
        return u'c';
    case 0x00E8:
    case 0x00E9:
    case 0x00EA:
    case 0x00EB:
        return u'e';
    case 0x00EE:
    case 0x00EF:
        return u'i';
    case 0x00F4:
        return u'o';
    case 0x00F9:
    case 0x00FB:
    case 0x00FC:
        return u'u';
    default:
        break;
    }
    if (dosLetter(ch) || u == 0x060C || u == 0x0640 || u == 0x061F || dosByteEntry(ch) == nullptr)
        return u;
    return u'?';
}

// The text with closeForDos applied, written over `out` (as long as the text
// at most): one pass, no string per character.
qsizetype prepareForDos(QStringView text, QChar *out)
{
    qsizetype n = 0;
    for (const QChar ch : text) {
        if (const int c = closeForDos(ch); c >= 0)
            out[n++] = QChar(char16_t(c));
    }
    return n;
}

// MyFunc over a buffer, in place: each run of left-to-right characters is
// turned round between its first and last non-space, so the spaces at its two
// ends stay where they were; null characters drop out. The new length.
qsizetype reverseLatinRuns(QChar *text, qsizetype n)
{
    qsizetype out = 0, i = 0;
    while (i < n) {
        const qsizetype start = out;
        while (i < n && TStoM::isEnglish(text[i]))
            text[out++] = text[i++];
        qsizetype from = start, to = out;
        while (from < to && text[from] == u' ')
            ++from;
        while (to > from && text[to - 1] == u' ')
            --to;
        std::reverse(text + from, text + to);
        if (i < n) {
            if (!text[i].isNull())
                text[out++] = text[i];
            ++i;
        }
    }
    return out;
}

// The byte of one character of the text in the walk of wintodos.
int shapeByte(QChar c, QChar p, QChar n)
{
    const bool pNone = p.isNull() || p == u' ';
    const bool nNone = n.isNull() || n == u' ';
    const JoinClass pc = p.isNull() ? JoinClass::None : joinClass(p);
    const DosLetter *l = dosLetter(c);
    if (l && l->cls == JoinClass::RightJoining)
        return pc == JoinClass::Joining ? l->final : l->isolated;
    if (l) {
        if (pNone || pc == JoinClass::RightJoining)
            return isLetter(n) ? l->initial : l->isolated;
        if (pc == JoinClass::Joining)
            return isLetter(n) ? l->initial : l->final;
        return nNone ? l->isolated : l->initial;
    }
    if (c >= u'0' && c <= u'9')
        return 0x80 + (c.unicode() - u'0');
    switch (c.unicode()) {
    case u'(':
        return u')';
    case u')':
        return u'(';
    case 0x060C:
        return 0x8A;
    case 0x0640:
        return 0x8B;
    case 0x061F:
        return 0x8C;
    default:
        return -1;
    }
}

} // namespace

bool TStoM::isEnglish(QChar ch)
{
    const char16_t u = ch.unicode();
    return u == u' ' || u == u'*' || u == u'.' || u == u'/' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
           (u >= u'a' && u <= u'z');
}

QString TStoM::MyFunc(const QString &ttm)
{
    QString out = ttm;
    out.resize(reverseLatinRuns(out.data(), out.size()));
    return out;
}

QString TStoM::wintodos(const QString &in1_)
{
    if (in1_.isEmpty())
        return {};
    // Every step keeps or shortens the text, so one buffer of its length
    // serves them all: a name of a list's row costs one string, not one per letter.
    QVarLengthArray<QChar, 128> text(in1_.size());
    const qsizetype n = reverseLatinRuns(text.data(), prepareForDos(in1_, text.data()));
    // Built in reading order and turned round at the end: the first character
    // of the text stands last in the visual order of a DOS screen.
    QString out(n, Qt::Uninitialized);
    QChar *o = out.data();
    qsizetype m = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = text[k];
        const QChar p = k > 0 ? text[k - 1] : QChar();
        const QChar next = k + 1 < n ? text[k + 1] : QChar();
        if (c == alef && p == lam) {
            o[m - 1] = dosChar(lamAlef);
            continue;
        }
        if (c == u' ') {
            o[m++] = c;
            continue;
        }
        const int b = shapeByte(c, p, next);
        o[m++] = b < 0 ? c : dosChar(b);
    }
    out.truncate(m);
    std::reverse(out.begin(), out.end());
    return out;
}

QString TStoM::dostowin(const QString &dosstr, bool bors_code)
{
    Q_UNUSED(bors_code);
    const QString s = trimLow(dosstr);
    if (s.isEmpty())
        return {};
    // Walk from the right; a space goes after (in reading order) every final
    // shape that has no space after it, so that word parts come apart again.
    QString mid;
    mid.reserve(s.size() * 2);
    for (qsizetype k = s.size() - 1; k >= 0; --k) {
        QChar c = s.at(k);
        if (c == u')')
            c = u'(';
        else if (c == u'(')
            c = u')';
        else if (c.isNull())
            continue;
        mid += c;
        if (k == 0 || dosByte(c) == lamAlef)
            continue;
        const DosByte *e = dosByteEntry(c);
        if (e && e->endsWordPart && s.at(k - 1) != u' ')
            mid += u' ';
    }
    // mid is in reading order now; the letters get their Windows characters,
    // the lam-alef its two letters.
    QString letters;
    letters.reserve(mid.size() + 8);
    for (QChar c : std::as_const(mid)) {
        if (dosByte(c) == lamAlef) {
            letters += QChar(lam);
            letters += QChar(alef);
        } else if (const DosByte *e = dosByteEntry(c)) {
            letters += QChar(e->ch);
        } else {
            letters += c;
        }
    }
    // MyFunc works in stored order: turn round, mend the left-to-right runs, turn back.
    std::reverse(letters.begin(), letters.end());
    QString result = MyFunc(letters);
    std::reverse(result.begin(), result.end());
    result.replace(u'\u064A', u'\u06CC');
    return trimLow(result);
}

// ---------------------------------------------------------------- files

void TStoM::DeleteFiles(const QString &ff)
{
    const QFileInfo maskInfo(ff);
    QDir dir = maskInfo.dir();
    // On Windows "*.*" matches every name, with or without a dot.
    QString mask = maskInfo.fileName();
    if (mask == QStringLiteral("*.*"))
        mask = QStringLiteral("*");
    const QStringList names =
        dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // Folders and files in use simply fail to go; the walk goes on.
        QFile::remove(dir.filePath(name));
    }
}
