// Pictures of every dialog and page, drawn offscreen at the desktop font: each is grabbed to a PNG (into
// $TAV_DIALOG_PICTURES when set) and no caption, check box or button text is cut.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/preferences_dialog.h"
#include "app/project_options_dialog.h"
#include "app/select_dialog.h"
#include "app/select_files_dialog.h"
#include "foundation/platform_test_support.h"
#include "project/project_options.h"
#include "qt_test_support.h"

namespace tav {
namespace {

using test_support::TestApplication;

// The texts of Window that do not fit their widgets.
std::vector<std::string> CutTexts(const QWidget &Window) {
    std::vector<std::string> cut;
    for (const QWidget *widget : Window.findChildren<QWidget *>()) {
        if (!widget->isVisible()) continue;
        QString text;
        int needed = 0;
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && !label->wordWrap()) {
            text = label->text();
            needed = label->minimumSizeHint().width();
        } else if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
            // A push button's own minimum width is wider than its text needs.
            text = button->text();
            needed = button->fontMetrics().horizontalAdvance(QString(text).remove('&')) + 8;
        } else if (const auto *box = qobject_cast<const QAbstractButton *>(widget)) {
            text = box->text();
            needed = box->minimumSizeHint().width();
        } else if (const auto *group = qobject_cast<const QGroupBox *>(widget)) {
            text = group->title();
            needed = group->minimumSizeHint().width();
        }
        if (!text.isEmpty() && widget->width() < needed)
            cut.push_back(text.toStdString() + " (" + std::to_string(widget->width()) + " < " +
                          std::to_string(needed) + ")");
    }
    return cut;
}

TEST(DialogPictures, EveryDialogAndPageFits) {
    TestApplication();
    test_support::TTempFolder temp;
    const char *wanted = std::getenv("TAV_DIALOG_PICTURES");
    const std::filesystem::path folder = wanted && *wanted ? std::filesystem::path(wanted) : temp.Path();
    std::filesystem::create_directories(folder);

    auto picture = [&folder](QWidget &window, const std::string &name) {
        const QSize first = window.size();
        window.show();
        QApplication::processEvents();
        const QImage image = window.grab().toImage();
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GE(image.width(), window.width()) << name;
        EXPECT_TRUE(image.save(QString::fromStdString((folder / (name + ".png")).string()))) << name;
        EXPECT_EQ(CutTexts(window), std::vector<std::string>()) << name;
        // The layout fits the first size: the window did not have to grow.
        EXPECT_EQ(window.size(), first) << name;
        window.hide();
    };

    TDsProjectOptionsHandler handler("/home/user/projects/Demo.twk", false);
    handler.ParserOptions.Path = "/home/user/projects/Demo.dpr";
    handler.Options.Description = "The demo project";
    handler.Options.OutputRootDir = "/home/user/Documents/Tarnwick/Projects/Output/";
    const char *pages[] = {"project-options-general", "project-options-templates", "project-options-source",
                           "project-options-parser", "project-options-switches"};
    for (int page = 0; page < 5; ++page) {
        TProjectOptionsDialog dialog(handler, page, "");
        picture(dialog, pages[page]);
    }
    TSelectDialog select("/home/user/src;/home/user/lib", "Ordered list of search folders", " Select search folders",
                         true, true, 53);
    picture(select, "select-search-folders");
    TSelectDialog narrow("DEBUG;TRACE", "Ordered list of conditional defines", "Select conditional defines", false,
                         false, 53);
    picture(narrow, "select-conditional-defines");
    TSelectCheckDialog check("$(BDS)<+>;/home/user/lib", "Ordered list of exclude folders", " Select exclude folders",
                             "Mark checkbox to include subfolders", true, false, 53);
    picture(check, "select-exclude-folders");
    TSelectFilesDialog files("System.pas;Windows.pas", "Sorted list of excluded files", " Select excluded files",
                             "Pascal files (*.pas)|*.pas", "", false, 53, true);
    picture(files, "select-excluded-files");
    TAppOptionsDialog preferences{TDsAppOptions()};
    picture(preferences, "preferences");
}

} // namespace
} // namespace tav
