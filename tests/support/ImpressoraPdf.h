#pragma once
// The PDF printer of the print system in the printing tests (scripts/test sets one up when it
// can and names it in NV_TEST_PDF_PRINTER, with the folder its files land in).

#include <QDir>
#include <QFile>
#include <QThread>

// The files the printer has written so far.
inline QStringList PdfsImpressos(const QDir& Pasta) {
    return Pasta.entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// The first file the printer writes into the folder besides those listed before; the print
// system writes it a while after the job (the first job starts its filters) and finishes it a
// moment later. Empty when nothing complete came. The print system is another process: this
// waits on the wall clock.
inline QByteArray AguardaPdfImpresso(const QDir& Pasta, const QStringList& Antes) {
    QStringList novos;
    for (int i = 0; i < 600 && novos.isEmpty(); ++i) {
        QThread::msleep(100);
        novos = PdfsImpressos(Pasta);
        for (const QString& f : Antes)
            novos.removeAll(f);
    }
    if (novos.isEmpty()) return {};
    QByteArray conteudo;
    for (int i = 0; i < 300 && !conteudo.trimmed().endsWith("%%EOF"); ++i) {
        QThread::msleep(100);
        QFile pdf(Pasta.filePath(novos.first()));
        if (pdf.open(QIODevice::ReadOnly)) conteudo = pdf.readAll();
    }
    return conteudo;
}
