// The floor of bench_partida: a bare Qt Widgets program that shows one dialog with a couple of
// line edits and ends as soon as the dialog has been painted, as NVORDER does under
// NV_SAIR_AO_EXIBIR=login. Its start-up is what any Qt program of the machine pays.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

class TSaiAoPintar : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* Alvo, QEvent* e) override {
        if (e->type() == QEvent::Paint && Alvo->isWidgetType())
            QTimer::singleShot(0, qApp, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.installEventFilter(new TSaiAoPintar(&app));
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Inicialização"));
    auto* campos = new QFormLayout(&dialogo);
    auto* senha = new QLineEdit(&dialogo);
    senha->setEchoMode(QLineEdit::Password);
    campos->addRow(QStringLiteral("Usuário"), new QLineEdit(&dialogo));
    campos->addRow(QStringLiteral("Senha"), senha);
    return dialogo.exec();
}
