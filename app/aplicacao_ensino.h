#pragma once
// The application object: it delivers every event inside the program's error handler, so
// that an error no action caught ends only the action and shows the default error box.
#include <QApplication>

class AplicacaoEnsino : public QApplication {
    Q_OBJECT
public:
    AplicacaoEnsino(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The database client takes SIGINT and SIGTERM for itself once it has connected, which
    // leaves the program deaf to a request to end; after this call they end the message loop.
    void terminaComSinais();
};
