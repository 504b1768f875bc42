#pragma once
// Tab "반복 등록": loop settings, run buttons, Naver account profiles, prompt windows and
// the recent posts list.

#include "ui/window/tab_common.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brevanta {

class TabRepeat final : public QWidget {
    Q_OBJECT
public:
    explicit TabRepeat(const TabContext &ctx, QWidget *parent = nullptr);

    QPushButton *start_button() const { return start_; }
    QPushButton *stop_button() const { return stop_; }
    QLineEdit *interval_edit() const { return interval_; }
    QCheckBox *headless_check() const { return headless_; }
    QListWidget *recent_posts_list() const { return recent_; }

    // Fills the recent posts list from the state (time, [region], title; or recent titles;
    // or "최근 게시물이 없습니다.").
    void _refresh_recent_posts_view();

private:
    AppState &state_;
    QPushButton *start_ = nullptr;
    QPushButton *stop_ = nullptr;
    QLineEdit *interval_ = nullptr;
    QCheckBox *headless_ = nullptr;
    QListWidget *recent_ = nullptr;
};

} // namespace brevanta
