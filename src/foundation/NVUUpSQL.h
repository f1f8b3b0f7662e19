#pragma once
// The update object of the older screens' cached-updates queries: modify, insert and delete
// statements whose "OLD_" parameters take the fields' old values.

#include "platform/Query.h"

class TNORVELUpdateSQL : public TDataSetUpdateObject {
  public:
    TNORVELUpdateSQL();
    ~TNORVELUpdateSQL() override;

    QString DatabaseName;
    QString SessionName;
    // The connection the statements run on when the data set is not a database query.
    TCustomConnection* Database = nullptr;

    TStrings& ModifySQL() { return sql_[0]; }
    TStrings& InsertSQL() { return sql_[1]; }
    TStrings& DeleteSQL() { return sql_[2]; }
    TStrings& GetSQL(TUpdateKind kind) { return sql_[int(kind)]; }
    TStrings& GetSQLIndex(int index) { return sql_[index]; }
    void SetSQL(TUpdateKind kind, const TStrings& value) { sql_[int(kind)].Assign(value); }
    void SetSQLIndex(int index, const TStrings& value) { sql_[index].Assign(value); }

    TQuery* GetQuery(TUpdateKind kind);
    void Apply(TUpdateKind kind) override;
    virtual void ExecSQL(TUpdateKind kind);
    virtual void SetParams(TUpdateKind kind, bool postgreSQL);

  private:
    void SQLChanged(TStrings* sender);
    TStrings sql_[3];
    std::unique_ptr<TQuery> queries_[3];
};
