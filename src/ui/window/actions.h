#pragma once
// The actions the window's buttons, menus and shortcuts ask for. The window only triggers
// them; whoever builds a feature installs its handler here. An action without a handler
// shows the "안내" box saying the feature is not available yet.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace brevanta {

enum class Action {
    Generate,                 // "글 생성(선택 글지역 기준)", Ctrl+G
    PostOnce,                 // "현재 브라우저로 1회 등록", Ctrl+P
    Start,                    // "시작(네이버 열기)"
    RegisterLoop,             // "현재 브라우저로 반복 등록 시작"
    Stop,                     // "정지"
    ResetDiversityMemory,     // "최근 기록 초기화"
    PromptAll,                // "전체 프롬프트"
    PromptTitle,              // "제목 프롬프트"
    PromptBody,               // "본문 프롬프트"
    PromptSeo,                // "SEO 프롬프트"
    PromptImage,              // "이미지 프롬프트"
    Keywords,                 // "키워드/해시태그"
    TitleCandidates,          // "제목 후보 보기"
    ProfileManager,           // "계정/프로필 관리"
    OpenNextProfile,          // "다음 프로필 열기/로그인"
    AddCurrentRegion,         // "현재 지역 추가"
    AddRegionRange,           // "현재 범위 하위 전체 추가"
    RemoveSelectedRegions,    // "선택 삭제"
    ClearRegions,             // "전체 비우기"
    SetCategoryDefault,       // "기본 주소 넣기"
    ApplyCategoryToSelected,  // "선택 지역 주소 변경"
    Checkup,                  // "도움말 → 점검"
    FetchDriver,              // "드라이버 받기"
    SidoChanged,              // province drop-down selection (no notice when unhandled)
    SigunguChanged,           // city drop-down selection (no notice when unhandled)
};

class ActionRouter final : public QObject {
    Q_OBJECT
public:
    explicit ActionRouter(QObject *parent = nullptr) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(ActionRouter)

    void set_handler(Action a, std::function<void()> handler) { handlers_.insert(int(a), std::move(handler)); }
    bool has_handler(Action a) const { return handlers_.contains(int(a)); }
    // Runs the handler, or shows the not-yet-available notice over parent.
    void trigger(Action a);
    void set_notice_parent(QWidget *parent) { notice_parent_ = parent; }

signals:
    void triggered(brevanta::Action a);

private:
    QHash<int, std::function<void()>> handlers_;
    QWidget *notice_parent_ = nullptr;
};

} // namespace brevanta
