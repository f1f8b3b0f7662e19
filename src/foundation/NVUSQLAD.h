#pragma once
// Builds a query's statement line by line, over any of the three query kinds.

#include "platform/Query.h"

#include <QStringList>
#include <vector>

class TSqlAdd {
  public:
    TSqlAdd(TCustomUniDataSet* query, bool buffered = false);
    explicit TSqlAdd(TSDQuery* query);
    explicit TSqlAdd(TQuery* query);
    ~TSqlAdd();
    TSqlAdd(const TSqlAdd&) = delete;
    TSqlAdd& operator=(const TSqlAdd&) = delete;

    void Add(const QString& linha);
    void AddIf(const QString& linha, bool condicao);
    // Formats only when the condition holds; a format that does not fit its arguments raises.
    void AddFmt(const QString& formato, bool condicao, const std::vector<QVariant>& argumentos);
    void Apply();
    void Inspeciona(bool) {}

  private:
    TCustomQuery* target_;
    bool buffered_ = false;
    std::unique_ptr<QStringList> buffer_;
};
