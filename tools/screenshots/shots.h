// The screenshot tool's shared parts: where the pictures go, and the program folder the windows
// run in.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

namespace shots {

class Output {
public:
    explicit Output(QString folder) : folder_(std::move(folder)) {}
    // Shows the window, lets it paint, saves it as <name>.png; under a real X server (Xvfb)
    // also the whole screen as <name>_screen.png.
    void save(QWidget& window, const QString& name);
    QString file(const QString& name) const;
    // <name>.pdf in the same folder, for a print.
    QString pdfFile(const QString& name) const;
    int failures() const { return failures_; }

private:
    QString folder_;
    int failures_ = 0;
};

// A program folder in a temporary directory, with the inventory databases made by the schema
// code (fiscal year 2025) and open as after the start-up, and an ARCHIVES folder.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    bool ready() const { return ready_; }
    QString path(const QString& name) const;

private:
    QTemporaryDir dir_;
    bool ready_ = false;
};

// "fr" or "ar" for the language in force.
QString languageTag();
// The establishment the prints carry in their letterhead.
void setEstablishment();

void kitShots(Output& out);
void listsShots(Output& out);
void maintShots(Output& out);
// `templates`: the folder of the report templates of the source tree.
void purchasingShots(Output& out, const QString& templates);
// `templates`: the folder of the report templates; the prints go into `folder` as PDF files.
void suppliersShots(Output& out, const QString& templates, const QString& folder);
// The same for the entries and exits of consumables, in a program folder of their own.
void stockShots(Output& out, const QString& templates, const QString& folder);
// The same for the library's book windows, in a library program folder of their own.
void booksShots(Output& out, const QString& templates, const QString& folder);

}  // namespace shots
