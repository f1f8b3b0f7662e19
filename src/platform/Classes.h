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
    // Lines joined by line breaks, as the server receives them.
    QString Text() const { return lines_.join(QLatin1Char('\n')); }
    void SetText(const QString& text) {
        lines_ = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        for (QString& l : lines_)
            if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        Changed();
    }
    void Assign(const QStringList& lines) {
        lines_ = lines;
        Changed();
    }
    void Assign(const TStrings& other) { Assign(other.lines_); }
    void BeginUpdate() { ++updating_; }
    void EndUpdate() {
        if (--updating_ == 0 && pending_) Changed();
    }

  private:
    void Changed() {
        if (updating_ > 0) {
            pending_ = true;
            return;
        }
        pending_ = false;
        if (OnChange) OnChange(this);
    }
    QStringList lines_;
    int updating_ = 0;
    bool pending_ = false;
};
