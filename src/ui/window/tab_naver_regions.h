#pragma once
// Tab "네이버카페·글지역": the Naver Cafe settings and the article region list with the three
// region pickers. The region code fills the pickers and handles the buttons (Action::*);
// the list box shows AppState::selected_article_regions and refreshes on its signal.

#include "ui/window/tab_common.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace brevanta {

class TabNaverRegions final : public QWidget {
    Q_OBJECT
public:
    explicit TabNaverRegions(const TabContext &ctx, QWidget *parent = nullptr);

    QComboBox *sido_combo() const { return sido_; }
    QComboBox *sigungu_combo() const { return sigungu_; }
    QComboBox *dong_combo() const { return dong_; }
    QListWidget *article_region_list() const { return list_; }
    QLineEdit *category_edit() const { return category_; }
    QLineEdit *blog_id_edit() const { return blog_id_; }

    // Refills the list box: "{region}  →  {address}" when the region has an address
    // (its own, else the default board address), else the region alone.
    void refresh_article_region_list();

private:
    AppState &state_;
    QComboBox *sido_ = nullptr;
    QComboBox *sigungu_ = nullptr;
    QComboBox *dong_ = nullptr;
    QListWidget *list_ = nullptr;
    QLineEdit *category_ = nullptr;
    QLineEdit *blog_id_ = nullptr;
};

} // namespace brevanta
