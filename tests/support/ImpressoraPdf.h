#pragma once
// The PDF printer of the print system in the printing tests (scripts/test sets one up when it
// can and names it in NV_TEST_PDF_PRINTER, with the folder its files land in).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <functional>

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

// The text of a PDF through pdftotext; a null text when pdftotext cannot run.
inline QString TextoDoPdf(const QByteArray& Pdf) {
    QTemporaryFile arquivo;
    if (!arquivo.open()) return {};
    arquivo.write(Pdf);
    arquivo.flush();
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {arquivo.fileName(), QStringLiteral("-")});
    if (!texto.waitForStarted() || !texto.waitForFinished()) return {};
    return QString::fromUtf8(texto.readAllStandardOutput());
}

// How many times the first line of a PDF's text comes back as a whole line: the labels of a
// printer's PDF, whose fonts keep their glyphs but not their letters (each label's first line,
// printed once per label, is the same run of glyphs).
inline int RepeticoesPrimeiraLinha(const QString& Texto) {
    const QStringList linhas = Texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return linhas.isEmpty() ? 0 : int(linhas.count(linhas.first()));
}

// The first file the printer writes into the folder besides those listed before that Aceita
// takes (other programs may print on the same printer meanwhile); empty when none came.
inline QByteArray AguardaPdfImpressoQue(const QDir& Pasta, QStringList Antes,
                                        const std::function<bool(const QByteArray&)>& Aceita) {
    for (int i = 0; i < 600; ++i) {
        for (const QString& f : PdfsImpressos(Pasta)) {
            if (Antes.contains(f)) continue;
            QFile pdf(Pasta.filePath(f));
            if (!pdf.open(QIODevice::ReadOnly)) continue;
            const QByteArray conteudo = pdf.readAll();
            if (!conteudo.trimmed().endsWith("%%EOF")) continue; // still being written
            Antes << f;
            if (Aceita(conteudo)) return conteudo;
        }
        QThread::msleep(100);
    }
    return {};
}
