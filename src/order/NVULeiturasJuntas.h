#pragma once
// Reads of one step of the order screen that depend on nothing read before them, handed to the
// connection together (one round trip) while a TRespostasAntecipadas lives on it: each is a copy
// of the statement it reads with the values it reads with, so that the read itself, made later as
// ever, is answered from what came ahead. A copy that does not match its read costs nothing but
// the read going to the server as before.

#include "foundation/NVUFNGERDicionario.h"
#include "order/nvdorder.h"
#include "platform/Connection.h"
#include "platform/Query.h"

#include <memory>
#include <vector>

class TLeiturasJuntas {
  public:
    explicit TLeiturasJuntas(TCustomConnection* c) : c_(c && c->Antecipando() ? c : nullptr) {}
    // A data set's statement, its parameters set as texts (SetAsString).
    void Textos(const TCustomQuery& Modelo, const std::vector<std::pair<QString, QString>>& Valores = {}) {
        if (!c_) return;
        auto q = Copia(Modelo);
        for (const auto& [nome, valor] : Valores)
            q->ParamByName(nome)->SetAsString(valor);
        Acrescenta(std::move(q));
    }
    // A data set's statement with the values the data module gives it (TdmOrder::Reabre).
    void Valores(const TCustomQuery& Modelo, const std::vector<std::pair<QString, QVariant>>& Valores) {
        if (!c_) return;
        auto q = Copia(Modelo);
        TdmOrder::DefineParametros(*q, Valores);
        Acrescenta(std::move(q));
    }
    // A statement of its own lines, its parameters set as texts.
    void Linhas(const QStringList& Sql, const std::vector<std::pair<QString, QString>>& Valores = {}) {
        if (!c_) return;
        auto q = Nova();
        q->SQL.Assign(Sql);
        for (const auto& [nome, valor] : Valores)
            q->ParamByName(nome)->SetAsString(valor);
        Acrescenta(std::move(q));
    }
    // A statement and the values the data module gives it (TdmOrder::Reabre); UmPlano: planned
    // once for every value, as its data set runs it (TCustomQuery::PlanoUnico).
    void Comando(const QString& Sql, const std::vector<std::pair<QString, QVariant>>& Valores = {},
                 bool UmPlano = false) {
        if (!c_) return;
        auto q = Nova();
        q->SQL.SetText(Sql);
        q->PlanoUnico = UmPlano;
        TdmOrder::DefineParametros(*q, Valores);
        Acrescenta(std::move(q));
    }
    // The display formats of a table's columns, unless the data module has them already
    // (TdmOrder::FormatosLayout).
    void Formatos(const TdmOrder& Dm, const QString& Tabela) {
        if (Dm.TemFormatosLayout(Tabela)) return;
        Linhas({SQLFormatosLayout()}, {{QStringLiteral("CODTAB"), Tabela}});
    }
    // The lines of a document with their details and campaigns, as TdmOrder::AbreQueryItens reads
    // them, and their display formats.
    void Itens(TdmOrder& Dm, const QString& Filial, const QString& Tipo, const QString& Numero,
               const QString& FilialPreco, const QString& CodigoPreco, const QString& FilialTela,
               const QString& Ordem, bool Vazio) {
        if (!c_) return;
        bool ok = false;
        const int codigoPreco = CodigoPreco.trimmed().toInt(&ok);
        const auto [sql, valores] = Dm.ConsultaItens(Filial, Tipo, Numero, FilialPreco, ok ? codigoPreco : 0,
                                                     FilialTela, Ordem, Vazio);
        Comando(sql, valores, true);
        Formatos(Dm, QStringLiteral("IOR"));
        Valores(Dm.qr_IORXDET, Dm.ParametrosDetalhesItens(Filial, Tipo, Numero, FilialTela, FilialPreco,
                                                          ok ? codigoPreco : 0));
        Valores(Dm.qr_IORXCPR, {{QStringLiteral("CODFIL"), Filial},
                                {QStringLiteral("TIPPED"), Tipo},
                                {QStringLiteral("NUMPED"), Numero}});
    }
    // Statements made ready elsewhere, their values bound.
    template <class Q> void Acrescenta(std::vector<std::unique_ptr<Q>> Consultas) {
        for (auto& q : Consultas)
            Acrescenta(std::unique_ptr<TCustomQuery>(std::move(q)));
    }
    void Acrescenta(std::unique_ptr<TCustomQuery> q) {
        if (!c_ || !q) return;
        leituras_.push_back(q->Instrucao());
        if (q->PlanoUnico) c_->PlanoUnico(leituras_.back().Sql);
        consultas_.push_back(std::move(q));
    }
    // Nothing given (or nothing can be sent ahead).
    bool Vazia() const { return leituras_.empty(); }
    // Everything given, in one round trip.
    void Envia() {
        if (c_) c_->Antecipa(leituras_);
        leituras_.clear();
        consultas_.clear();
    }

  private:
    std::unique_ptr<TUniQuery> Nova() {
        auto q = std::make_unique<TUniQuery>();
        q->SetConnection(c_);
        return q;
    }
    std::unique_ptr<TUniQuery> Copia(const TCustomQuery& Modelo) {
        auto q = Nova();
        q->ParamCheck = Modelo.ParamCheck;
        q->PlanoUnico = Modelo.PlanoUnico;
        q->SQL.SetText(Modelo.SQL.Text());
        return q;
    }
    TCustomConnection* c_;
    std::vector<std::unique_ptr<TCustomQuery>> consultas_;
    std::vector<TCustomConnection::TInstrucao> leituras_;
};
