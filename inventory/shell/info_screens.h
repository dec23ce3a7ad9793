// The three information windows of El_tarvel: Site (how to install an update, in French or in
// Arabic, with its language switch and its print of both versions), Pub_Tav (eight pages
// presenting other programs) and Apropos (the about box). Their texts, pictures and web
// address are of our own.
#pragma once

#include "platform/ui/window.h"

#include <QStringList>

class QLabel;
namespace ui {
class Panel3D;
class PictureCommand;
}  // namespace ui

namespace shell {

// ---- Site, as plain text ----
QString siteAddress();                 // the web address of both languages
QString siteFolder();                  // where step 5 puts the update: the program folder
QString siteTitle(bool arabic);        // the window's title in that language
QString siteFrenchLine(int step);      // steps 1..7, as on screen
QString siteArabicLine(int step);
QString siteText(bool arabic);         // the composed page
QStringList sitePrintLines();          // the printed sheet: Arabic block, then French block

class Site : public ui::Window {
    Q_OBJECT
public:
    explicit Site(QWidget* parent = nullptr);
    void compose();        // the page in Langue_Courante
    void switchLanguage(); // Image1(0)
    void print();          // Image1(1)
    QLabel* text() const { return text_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLabel* text_ = nullptr;
};

class Pub_Tav : public ui::Window {
    Q_OBJECT
public:
    static constexpr int kPages = 8;
    explicit Pub_Tav(QWidget* parent = nullptr);
    void centerform_Locale(QWidget* window);
    void previous();  // Image1(0)
    void next();      // Image1(2)
    void first();     // Image1(3)
    int page() const { return page_; }
    QString counter() const;
    ui::PictureCommand* image(int index) const { return images_[index]; }

private:
    void showPage();
    int page_ = 1;
    ui::Panel3D* pages_[kPages + 1] = {};
    ui::PictureCommand* images_[4] = {};
    QLabel* counter_ = nullptr;
    QLabel* counterShadow_ = nullptr;
};

class Apropos : public ui::Window {
    Q_OBJECT
public:
    explicit Apropos(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

void showSite(QWidget* parent);
void showPubTav(QWidget* parent);
void showApropos(QWidget* parent);

}  // namespace shell
