#pragma once
// A list of text lines that tells its owner when it changes (statement texts, memo lines).

#include <QStringList>
#include <functional>

class TStrings {
  public:
    std::function<void(TStrings*)> OnChange;

    int Count() const { return int(lines_.size()); }
    const QString& operator[](int i) const { return lines_[i]; }
    const QStringList& Lines() const { return lines_; }

    void Add(const QString& line) {
        lines_ << line;
        Changed();
    }
    void Clear() {
        lines_.clear();
        Changed();
    }
    // Lines joined by line breaks, as the server receives them (joined once per change: a long
    // statement run for many rows shares one text).
    QString Text() const {
        if (!temTexto_) {
            texto_ = lines_.join(QLatin1Char('\n'));
            temTexto_ = true;
        }
        return texto_;
    }
    // Lines of a statement: split at the line breaks (LF or CR LF) outside quoted literals; a line
    // break inside a literal ('...', with '' for a quote) stays part of its line as it was written.
    void SetText(const QString& text) {
        lines_.clear();
        if (!text.isEmpty()) {
            bool literal = false, comentario = false;
            int inicio = 0;
            for (int i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c == QLatin1Char('\n') && !literal) {
                    const int fim = (i > inicio && text[i - 1] == QLatin1Char('\r')) ? i - 1 : i;
                    lines_ << text.mid(inicio, fim - inicio);
                    inicio = i + 1;
                    comentario = false;
                } else if (comentario) {
                    continue;
                } else if (c == QLatin1Char('\'')) {
                    literal = !literal;
                } else if (!literal && c == QLatin1Char('-') && text.mid(i, 2) == QLatin1String("--")) {
                    comentario = true; // a quote in a comment opens no literal
                }
            }
            QString ultima = text.mid(inicio);
            if (ultima.endsWith(QLatin1Char('\r'))) ultima.chop(1);
            lines_ << ultima;
        }
        Changed();
    }
    void Assign(const QStringList& lines) {
        lines_ = lines;
        Changed();
    }
    void Assign(const TStrings& other) {
        lines_ = other.lines_;
        texto_ = other.texto_;
        temTexto_ = other.temTexto_;
        Notifica();
    }
    void BeginUpdate() { ++updating_; }
    void EndUpdate() {
        if (--updating_ == 0 && pending_) Changed();
    }

  private:
    void Changed() {
        temTexto_ = false;
        texto_.clear();
        Notifica();
    }
    void Notifica() {
        if (updating_ > 0) {
            pending_ = true;
            return;
        }
        pending_ = false;
        if (OnChange) OnChange(this);
    }
    QStringList lines_;
    mutable QString texto_;
    mutable bool temTexto_ = false;
    int updating_ = 0;
    bool pending_ = false;
};
