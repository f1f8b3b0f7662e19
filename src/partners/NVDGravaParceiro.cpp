/*
 * Saves a partner and its dependent lists in one database transaction. Grava settles what the
 * session may write, sends the partner row first, and then posts and applies the cached changes of
 * the other open data sets. Each role runs under its own savepoint, so a database error there is
 * reported and the save continues, while other failures leave Grava before the commit. Deletions
 * queued by the caller arrive in TOpcoesGravacao, and their queues are emptied after a full save
 * has been committed.
 */
#include "partners/NVDGravaParceiro.h"

#include "partners/NVUCreditoParceiro.h"

#include "business/NVUNorvelException.h"
#include "partners/NVURegrasParceiro.h"
#include "shell/NVUSessao.h"

namespace {

TField* campo(TDataSet& ds, const char* nome) {
    return ds.FieldByName(QString::fromLatin1(nome));
}

void posta(TDataSet& ds) {
    if (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert) ds.Post();
}

// Posts a pending edit and sends the cached changes of an open data set.
void aplica(TDataSet& ds) {
    if (!ds.Active()) return;
    posta(ds);
    ds.ApplyUpdates();
}

// Months kept as one count, shown as years and months.
void juntaMeses(TDataSet& spc, const char* total, const char* anos, const char* meses) {
    TField* a = campo(spc, anos);
    TField* m = campo(spc, meses);
    // With both parts empty the stored total stays as it is; a single empty part counts as 0. Two
    // years and five months give 2 * 12 + 5 = 29.
    if (a->IsNull() && m->IsNull()) return;
    campo(spc, total)->SetAsInteger(a->AsInteger() * 12 + m->AsInteger());
}

} // namespace

// Keeps a spouse from being named by two partners. It must run before the partner row is applied,
// while OldValue still gives the spouse stored in the database. It just clears links in other rows
// and does not write this partner into the spouse's row.
void TGravacaoParceiro::DesvinculaConjuges() {
    TDataSet& cli = dm_.Clientes;
    TCustomConnection* db = dm_.Conexao();
    const QString filcli = campo(cli, "FILCLI")->AsString();
    const QString codcli = campo(cli, "CODCLI")->AsString();
    TField* filcon = campo(cli, "FILCON");
    TField* codcon = campo(cli, "CODCON");
    // A row may be new in two ways: still being inserted, or posted to the cache and not yet sent.
    // In both cases there is no stored spouse to release.
    const bool novo =
        cli.State() == TDataSetState::dsInsert || cli.UpdateStatus() == TUpdateStatus::usInserted;
    if (!novo) {
        const QString antigo = filcon->OldValue().toString() + codcon->OldValue().toString();
        const bool mudou = antigo != filcon->AsString() + codcon->AsString();
        // the former spouse forgets this partner, and only this one
        if (mudou && !codcon->OldValue().toString().trimmed().isEmpty())
            db->ExecSQL(QStringLiteral("UPDATE TT_CLI SET FILCON = NULL, CODCON = NULL\n"
                                       " WHERE FILCLI = :FILANT AND CODCLI = :CODANT\n"
                                       "   AND FILCON = :FILCLI AND CODCON = :CODCLI"),
                        {{QStringLiteral("FILANT"), filcon->OldValue()},
                         {QStringLiteral("CODANT"), codcon->OldValue()},
                         {QStringLiteral("FILCLI"), filcli},
                         {QStringLiteral("CODCLI"), codcli}});
    }
    // every other partner naming the same spouse loses it
    if (!filcon->IsNull() && !codcon->AsString().trimmed().isEmpty())
        db->ExecSQL(QStringLiteral("UPDATE TT_CLI SET FILCON = NULL, CODCON = NULL\n"
                                   " WHERE FILCON = :FILCON AND CODCON = :CODCON\n"
                                   "   AND NOT (FILCLI = :FILCLI AND CODCLI = :CODCLI)"),
                    {{QStringLiteral("FILCON"), filcon->AsString()},
                     {QStringLiteral("CODCON"), codcon->AsString()},
                     {QStringLiteral("FILCLI"), filcli},
                     {QStringLiteral("CODCLI"), codcli}});
}

// Makes the stored role match the mark: it looks for the row of this partner and letter, adds it
// when marked and absent, and deletes it when unmarked and present. The other two cases change
// nothing, so repeating a save creates no duplicates.
void TGravacaoParceiro::GravaTipoCliente(QChar Letra, bool Marcado, const TOpcoesGravacao& o) {
    TDataSet& cli = dm_.Clientes;
    TQuery& rel = dm_.Rel;
    // a role of its own: a failure undoes this role alone and the save goes on
    TTransactionGuard papel(dm_.Conexao(), TTransactionGuard::TMode::Savepoint);
    try {
        rel.Close();
        rel.ParamByName(QStringLiteral("FILPAR"))->SetAsString(campo(cli, "FILCLI")->AsString());
        rel.ParamByName(QStringLiteral("CODPAR"))->SetAsString(campo(cli, "CODCLI")->AsString());
        rel.ParamByName(QStringLiteral("TIPPAR"))->SetAsString(QString(Letra));
        rel.Open();
        if (Marcado && rel.IsEmpty()) {
            rel.Append();
            campo(rel, "FILPAR")->SetAsString(campo(cli, "FILCLI")->AsString());
            campo(rel, "CODPAR")->SetAsString(campo(cli, "CODCLI")->AsString());
            campo(rel, "TIPPAR")->SetAsString(QString(Letra));
            rel.Post();
        } else if (!Marcado && !rel.IsEmpty())
            rel.Delete();
        rel.ApplyUpdates();
        papel.Commit();
    } catch (const EDatabaseError& e) {
        // The rollback undoes the database side and CancelUpdates the cached row, which would
        // otherwise stay pending in Rel, the query shared by all roles. Exceptions other than
        // EDatabaseError are not caught here and stop the whole save.
        papel.Rollback();
        rel.CancelUpdates();
        if (o.AoFalharPapel)
            o.AoFalharPapel(QStringLiteral("Problema com a gravação do tipo de cliente. Erro: ") + e.Message);
    }
}

// Either list may be null, meaning nothing was queued. The entries are read and not removed,
// because a save that fails later has to run them again.
void TGravacaoParceiro::ApagaExcluidos(const TOpcoesGravacao& o) {
    // carriers first, then the limits with the carriers still under them
    if (o.ItensPortadorExcluidos)
        for (const TChaveItemPortador& k : *o.ItensPortadorExcluidos) {
            dm_.QrApagaItemChv.ParamByName(QStringLiteral("CODFIL"))->SetAsString(k.CODFIL);
            dm_.QrApagaItemChv.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(k.SEQUEN);
            dm_.QrApagaItemChv.ExecSQL();
        }
    if (o.PortadoresExcluidos)
        for (const TChavePortador& k : *o.PortadoresExcluidos)
            for (TQuery* q : {&dm_.QrApagaItem, &dm_.QryApagaLimite}) {
                q->ParamByName(QStringLiteral("OLD_FILCLI"))->SetAsString(k.FILCLI);
                q->ParamByName(QStringLiteral("OLD_CODCLI"))->SetAsString(k.CODCLI);
                q->ParamByName(QStringLiteral("OLD_TIPCCC"))->SetAsInteger(k.TIPCCC);
                q->ExecSQL();
            }
}

TDireitoGravacao DireitoGravacaoParceiro(bool Novo) {
    const TPermissoes direitos = Sessao ? Sessao->Permissoes : TPermissoes{};
    // Tested first, so a user who holds both rights gets the full save. With right 32 alone, a new
    // partner ends in Nenhum.
    if (TemPermissao(direitos, 1)) return TDireitoGravacao::Completo;
    // the contact-only right changes the contacts of a partner that exists, nothing else
    if (TemPermissao(direitos, 32) && !Novo) return TDireitoGravacao::SomenteContato;
    return TDireitoGravacao::Nenhum;
}

const QString MsgSemPermissaoCadastro = QStringLiteral("Usuário sem a permissão 001 - Cadastrar Cliente.");

// Throws before touching any data when the session has no right to save. Other exceptions are
// passed on after SIGNAT and CONBOL have been restored, so the caller must be ready for both.
void TGravacaoParceiro::Grava(const TOpcoesGravacao& o) {
    TDataSet& cli = dm_.Clientes;
    const bool novo =
        cli.State() == TDataSetState::dsInsert || cli.UpdateStatus() == TUpdateStatus::usInserted;
    // the session's rights decide what is written, whatever the form let the user type
    const TDireitoGravacao direito = DireitoGravacaoParceiro(novo);
    if (direito == TDireitoGravacao::Nenhum) throw TNorvelException(MsgSemPermissaoCadastro);
    const bool somenteContato = direito == TDireitoGravacao::SomenteContato;
    // Has to come before cli.ApplyUpdates, which uses the statement chosen here.
    dm_.MontaUpdateCliente(!somenteContato);
    TField* signat = campo(cli, "SIGNAT");
    TField* conbol = campo(cli, "CONBOL");
    // what this save changes in the cache and gives back when it fails
    if (cli.State() == TDataSetState::dsBrowse) cli.Edit();
    // Read before the steps below overwrite both fields, and declared outside the try so that the
    // catch can reach them.
    const QVariant signatAntes = signat->Value();
    const QVariant conbolAntes = conbol->Value();
    try {
        TTransactionGuard tx(dm_.Conexao());
        DesvinculaConjuges();

        // the partner row; the contact that receives bank slips follows the contacts
        campo(cli, "ATU_EM")->SetAsDateTime(dm_.DataHoraServidor());
        AtualizaSIGNAT(true, signat);
        if (campo(cli, "NUMDOC")->AsString().isEmpty()) campo(cli, "NUMDOC")->Clear();
        // In a full save the row goes out with CONBOL null, and the UPDATE after Parentes writes
        // the kept value. The partner thus does not point to a contact that has not been stored
        // yet.
        conbol->Clear();
        cli.Post();
        cli.ApplyUpdates();
        if (somenteContato) {
            // the partner's spouse and contact columns (the update statement above) and its
            // contacts; every other list keeps its edits unsaved
            aplica(dm_.Parentes);
            // Leaving here keeps the plate takeovers and the delete queues, which belong to edits
            // that are still unsaved.
            tx.Commit();
            return;
        }
        for (TDataSet* ds : std::initializer_list<TDataSet*>{&dm_.qr_clixfil, &dm_.Parentes, &dm_.qr_RFC})
            aplica(*ds);
        // A null needs no second statement, since the row was just written with CONBOL empty.
        if (!conbolAntes.isNull())
            dm_.Conexao()->ExecSQL(
                QStringLiteral(
                    "UPDATE TT_CLI SET CONBOL = :CONBOL WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"),
                {{QStringLiteral("CONBOL"), conbolAntes},
                 {QStringLiteral("FILCLI"), campo(cli, "FILCLI")->AsString()},
                 {QStringLiteral("CODCLI"), campo(cli, "CODCLI")->AsString()}});

        aplica(dm_.Enderecos);
        // Goes before the vehicles are applied, so the former owner's row is gone by the time this
        // partner's row with the same plate is sent.
        dm_.ApagaPlacasTransferidas();
        aplica(dm_.Veiculo);

        TDataSet& spc = dm_.SPC;
        if (o.PessoaFisica && spc.Active() &&
            (spc.UpdatesPending() || spc.State() == TDataSetState::dsEdit ||
             spc.State() == TDataSetState::dsInsert)) {
            // Changes already posted to the cache leave the set browsing, and the key and month
            // totals below can be assigned in an edit state alone.
            if (spc.State() == TDataSetState::dsBrowse) spc.Edit();
            // Compared after the partner row has been applied, so the credit-bureau row takes the
            // code the partner was saved with.
            if (campo(spc, "CODCLI")->AsString() != campo(cli, "CODCLI")->AsString()) {
                campo(spc, "FILCLI")->SetAsString(campo(cli, "FILCLI")->AsString());
                campo(spc, "CODCLI")->SetAsString(campo(cli, "CODCLI")->AsString());
            }
            juntaMeses(spc, "ATUMES", "ANOTRA", "MESTRA");
            juntaMeses(spc, "MORMES", "ANOMOR", "MESMOR");
            juntaMeses(spc, "CASMES", "ANOCAS", "MESCAS");
            juntaMeses(spc, "ANTMES", "ANOANT", "MESANT");
            aplica(spc);
        }

        const std::pair<TQuery*, TUpdateSQLPersonalizado*> personalizados[] = {
            {&dm_.ClienteTP, &dm_.updClienteTP}, {&dm_.EnderecoTP, &dm_.updTPend}};
        const QString tabelas[] = {QStringLiteral("tp_cli"), QStringLiteral("tp_end")};
        for (int i = 0; i < 2; ++i) {
            TQuery& ds = *personalizados[i].first;
            if (!ds.Active()) continue;
            // Posting first lets UpdatesPending count the row still being edited. PreencheUpdate
            // then prepares the update object just before it is used, and is skipped when there is
            // nothing to send.
            posta(ds);
            if (!ds.UpdatesPending()) continue;
            dm_.PreencheUpdate(*personalizados[i].second, ds, tabelas[i]);
            ds.ApplyUpdates();
        }

        for (const TPapelGravacao& p : o.Papeis)
            GravaTipoCliente(p.Letra, p.Marcado, o);

        // limits: removed ones go by the queued deletes below
        if (dm_.qrlim.Active()) {
            posta(dm_.qrlim);
            // Deleted limits are skipped so that ApagaExcluidos can remove them after the carriers
            // under them; inserts and changes go through as usual. The handler is taken off on
            // success and on failure, or it would go on skipping deletions in later uses of qrlim.
            dm_.qrlim.OnUpdateRecord = [](TDataSet*, TUpdateKind kind, TUpdateAction& acao) {
                if (kind == TUpdateKind::ukDelete) acao = TUpdateAction::uaSkip;
            };
            try {
                dm_.qrlim.ApplyUpdates();
            } catch (...) {
                dm_.qrlim.OnUpdateRecord = nullptr;
                throw;
            }
            dm_.qrlim.OnUpdateRecord = nullptr;
        }
        ApagaExcluidos(o);
        for (TDataSet* ds :
             std::initializer_list<TDataSet*>{&dm_.qr_limxfil, &dm_.qrdxc, &dm_.qrdoe, &dm_.qrdru})
            aplica(*ds);

        if (o.CreditScore) {
            // each one's own flag decides: a spouse's limit set by hand stays
            AtualizaLimiteCreditScore(dm_, campo(cli, "FILCLI")->AsString(), campo(cli, "CODCLI")->AsString(),
                                      campo(cli, "EDICRE")->AsString() != QLatin1String("F"));
            const QString filcon = campo(cli, "FILCON")->AsString(),
                          codcon = campo(cli, "CODCON")->AsString();
            if (!filcon.trimmed().isEmpty() && !codcon.trimmed().isEmpty())
                AtualizaLimiteCreditScore(dm_, filcon, codcon, CreditoManualGravado(dm_, filcon, codcon));
        }

        // Sums what TT_LIM holds at this point, so it must follow both the limits applied and the
        // queued deletions. Limits of 500 and 300 set VALOR1 to 800, and a partner with no limits
        // gets 0 through COALESCE.
        if (o.SomaLimites)
            dm_.Conexao()->ExecSQL(
                QStringLiteral("UPDATE TT_CLI\n"
                               "   SET VALOR1 = (SELECT COALESCE(SUM(LIMCCC), 0) FROM TT_LIM\n"
                               "                  WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI)\n"
                               " WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI"),
                {{QStringLiteral("FILCLI"), campo(cli, "FILCLI")->AsString()},
                 {QStringLiteral("CODCLI"), campo(cli, "CODCLI")->AsString()}});

        for (TDataSet* ds :
             std::initializer_list<TDataSet*>{&dm_.qrBonus, &dm_.qrEndPref, &dm_.qrDesCon, &dm_.qr_cbp})
            aplica(*ds);
        tx.Commit();
        // Cleared after the commit, because a save that fails needs the list for the next attempt.
        dm_.PlacasTransferidas.clear();
    } catch (...) {
        // the user keeps every edit and saves again: the row goes back to what it held
        if (cli.State() == TDataSetState::dsBrowse) cli.Edit();
        signat->SetValue(signatAntes);
        conbol->SetValue(conbolAntes);
        throw;
    }
    if (o.ItensPortadorExcluidos) o.ItensPortadorExcluidos->clear();
    if (o.PortadoresExcluidos) o.PortadoresExcluidos->clear();
}
