// How the run commands show their failure messages; replaceable so tests can read them.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace bittern {

/// Shows `text` as an error message owned by `owner` (null: no owner).
using ErrorMessageFunction = std::function<void(QWidget *owner, const QString &text)>;

/// A message box with the error icon and the program's name as its caption.
void showErrorMessage(QWidget *owner, const QString &text);

} // namespace bittern
