#include "ui/application.h"

#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <unistd.h>

namespace tucngu {

QString applicationTitle()
{
    return QStringLiteral("TucNgu");
}

void showMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

void reportFatal(const QString& text)
{
    static bool reporting = false;
    if (reporting)  // a second failure while the first is shown
        _exit(1);
    reporting = true;
    std::fprintf(stderr, "tucngu: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("FailureBox"));
        box.exec();
    }
    // The failing handler may have left any window half-done: end here, without running more of it.
    _exit(1);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reportFatal(QString::fromStdString(failure.what()));
    } catch (...) {
        reportFatal(QStringLiteral("Unknown failure"));
    }
}

int Application::run(const std::function<void()>& start)
{
    try {
        start();
    } catch (const std::exception& failure) {
        reportFatal(QString::fromStdString(failure.what()));
    }
    return exec();
}

}  // namespace tucngu
