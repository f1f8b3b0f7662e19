#pragma once
// Local filters in NVORDER's filter syntax: comparisons (=, <>, <, >, <=, >=), AND, OR, NOT,
// IS [NOT] NULL, LIKE with '*' or '%' wildcards, parentheses, quoted literals with significant
// blanks, and a trailing '*' in an equality meaning "begins with".

#include <QString>
#include <memory>

class TDataSet;

class TFilterExpr {
  public:
    virtual ~TFilterExpr() = default;
    // Raises EDatabaseError for a text that is not a valid filter or names an unknown field.
    static std::unique_ptr<TFilterExpr> Parse(const QString& text, const TDataSet* ds);
    virtual bool Evaluate(const TDataSet* ds) const = 0;
};
