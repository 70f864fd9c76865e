#pragma once

#include <QString>
#include <QTimer>

#include <memory>

// The real file dialog in a test, answered as a person answers it.
//
//     testsupport::useRealFileDialog();
//     const auto answer = testsupport::typeIntoFileDialog(folder + "/day.csv");
//     menu("mnuFileSaveAs")->trigger();
namespace testsupport {

// The program's own file dialog (the Qt widget one) takes the fake's place in the current
// context; every other service stays the test environment's fake.
void useRealFileDialog();

// Answers the next file dialog: goes to the path's folder, chooses the file type (its place in
// the request's filter), types the file's name into the dialog's name box over what it proposes
// and presses the dialog's Save (or Open) button. Keep the timer alive across the call that opens
// the dialog.
[[nodiscard]] std::unique_ptr<QTimer> typeIntoFileDialog(const QString &path, int type = 0);

} // namespace testsupport
