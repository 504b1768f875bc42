/*
 * Turns raw failure text from the browser driver or the HTTP layer into a Korean cause and next
 * step. classify_failure lowercases the text and tests it against an ordered table of substrings,
 * returning the kind of the first row with a match. failure_kind_text maps a kind to its message,
 * and failure_for_user chains the two, passing text that fits no kind through unchanged.
 */
#include "common/failure_text.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace brevanta {

namespace {

// One table row: a kind and the substrings that identify it.
struct Pattern {
    FailureKind kind;
    QStringList needles; // lower case; any one of them marks the kind
};

// Most specific first: a version mismatch also says "session not created", a refused or
// unresolved address may also say "timed out" further on.
const QList<Pattern> &patterns()
{
    // A function-local static, built on the first call. Row order decides overlaps because the
    // first matching row wins: "net::ERR_INTERNET_DISCONNECTED" also contains BrowserClosed's
    // "disconnected", but NoConnection is listed earlier and is returned. TimedOut, with the
    // broadest needles such as "timeout", comes last.
    static const QList<Pattern> list{
        {FailureKind::VersionMismatch,
         {u"only supports chrome version"_s, u"this version of chromedriver"_s, u"chrome version must be"_s,
          u"current browser version is"_s}},
        {FailureKind::ProfileInUse, {u"user data directory is already in use"_s, u"is already in use"_s}},
        {FailureKind::DriverNotFound,
         {u"chromedriver를 찾지 못했습니다"_s, u"chromedriver 실행 실패"_s,
          u"chromedriver가 응답하지 않습니다"_s}},
        {FailureKind::ChromeNotFound,
         {u"cannot find chrome binary"_s, u"no chrome binary"_s, u"chrome binary not found"_s,
          u"unable to discover open pages"_s}},
        {FailureKind::AddressNotFound,
         {u"err_name_not_resolved"_s, u"err_name_resolution_failed"_s, u"could not resolve host"_s,
          u"couldn't resolve host"_s}},
        {FailureKind::NoConnection,
         {u"err_internet_disconnected"_s, u"err_network_changed"_s, u"err_address_unreachable"_s,
          u"network is unreachable"_s, u"err_network_access_denied"_s}},
        {FailureKind::ConnectionRefused,
         {u"err_connection_refused"_s, u"connection refused"_s, u"couldn't connect to server"_s,
          u"failed to connect to"_s, u"err_connection_reset"_s}},
        {FailureKind::BrowserClosed,
         {u"no such window"_s, u"target window already closed"_s, u"invalid session id"_s,
          u"chrome not reachable"_s, u"not connected to devtools"_s, u"session deleted"_s,
          u"web view not found"_s, u"chrome instance exited"_s, u"disconnected"_s}},
        {FailureKind::TimedOut,
         {u"err_timed_out"_s, u"err_connection_timed_out"_s, u"timed out"_s, u"timeout"_s, u"시간 초과"_s}},
    };
    return list;
}

} // namespace

std::optional<FailureKind> classify_failure(const QString &raw)
{
    // Every needle is lower case, so lowercasing the input makes the match case-insensitive; the
    // Korean needles are unaffected.
    const QString low = raw.toLower();
    for (const Pattern &p : patterns()) {
        for (const QString &n : p.needles)
            if (low.contains(n))
                return p.kind;
    }
    return std::nullopt;
}

QString failure_kind_text(FailureKind kind)
{
    switch (kind) {
    case FailureKind::NoConnection:
        return u"인터넷에 연결되어 있지 않습니다. 네트워크 연결을 확인한 뒤 다시 시도하세요."_s;
    case FailureKind::AddressNotFound:
        return u"주소를 찾을 수 없습니다. 설정의 주소가 맞는지, 인터넷에 연결되어 있는지 확인하세요."_s;
    case FailureKind::ConnectionRefused:
        return u"서버가 연결을 받지 않습니다. 주소(포트 포함)가 맞는지, 사이트가 열려 있는지 확인하세요."_s;
    case FailureKind::ChromeNotFound:
        return u"크롬을 찾지 못했습니다. 크롬을 설치하거나 프로그램 폴더의 browser 폴더에 크롬을 넣은 뒤 다시 시도하세요."_s;
    case FailureKind::DriverNotFound:
        return u"chromedriver를 실행하지 못했습니다. 프로그램 폴더의 driver 폴더에 크롬 버전에 맞는 chromedriver가 있는지 확인하세요."_s;
    case FailureKind::VersionMismatch:
        return u"크롬과 chromedriver의 버전이 맞지 않습니다. \"드라이버 받기\" 또는 brevanta-cli driver --fetch로 크롬에 "
               "맞는 chromedriver를 설치하세요."_s;
    case FailureKind::ProfileInUse:
        return u"크롬 프로필 폴더를 다른 크롬 창이 사용 중입니다. 그 크롬 창을 모두 닫은 뒤 다시 시도하세요."_s;
    case FailureKind::BrowserClosed:
        return u"크롬 창이 닫혔거나 응답하지 않습니다. 작업 중에는 크롬 창을 닫지 말고 다시 시도하세요."_s;
    case FailureKind::TimedOut:
        return u"응답 시간이 초과되었습니다. 인터넷 연결과 사이트 상태를 확인한 뒤 다시 시도하세요."_s;
    }
    // Reached only for a value outside the enumerators, and gives an empty string.
    return QString();
}

QString failure_for_user(const QString &raw)
{
    const auto kind = classify_failure(raw);
    // When no kind fits, the raw text itself is what the user sees.
    return kind ? failure_kind_text(*kind) : raw;
}

} // namespace brevanta
