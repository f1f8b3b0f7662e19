/*
 * Holds the rules of the authorization screen shown when an order is saved, reading and changing
 * controls by name through tela_. Prepara resets the state, FormShow fills the screen from the
 * order header, and the exit handlers load the seller and supervisor and check the password. OK,
 * the remote request and the withdrawal all end in Confirma, which writes the result into the
 * header and closes through Fecha. senhaAceita_ is the gate between them: edSenhaExit sets it, and
 * Confirma does nothing without it. Requests are released first in FLGEST_NOVO and copied to
 * FLGEST once the save goes ahead.
 */
#include "order/NVUAutorizacao.h"

#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoes.h"
#include "order/NVUCamposPedido.h"
#include "order/NVURegrasAutorizacao.h"
#include "order/nvforder.h"
#include "platform/Dialogs.h"
#include "shell/NVUSessao.h"

#include <qnamespace.h>

namespace {

using namespace CamposPedido;

QString T(const TDataSet& ds, const char* campo) {
    return Texto(ds, QLatin1String(campo));
}
QString C(const char* nome) {
    return QLatin1String(nome);
}

// Shared by the whole program and not held per object, so a second authorization screen is refused
// even when another order asks for it.
bool emExibicao = false;

void Erro(const QString& Texto) {
    Dialogs().MessageDlg(Texto, QStringLiteral("Erro"), TMsgDlgType::mtError, mbOK);
}
void Aviso(const QString& Texto, const QString& Titulo = QStringLiteral("Aviso")) {
    Dialogs().MessageDlg(Texto, Titulo, TMsgDlgType::mtWarning, mbOK);
}
bool Pergunta(const QString& Texto, const QString& Titulo) {
    return Dialogs().MessageDlg(Texto, Titulo, TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
}

} // namespace

bool AutorizacaoEmExibicao() {
    return emExibicao;
}

// While a screen is showing, a further request answers Voltar without calling Mostra, just as if
// the user had gone back.
int ExibeAutorizacao(const std::function<int()>& Mostra) {
    if (emExibicao) return TAutorizacao::Voltar;
    // The flag is cleared by a destructor so that it is reset even if Mostra throws; left set, it
    // would make later requests answer Voltar.
    struct TMarca {
        TMarca() { emExibicao = true; }
        ~TMarca() { emExibicao = false; }
    } marca;
    return Mostra();
}

TAutorizacao::TAutorizacao(TfrmOrder& Pedido, IAutorizacaoTela& Tela)
    : f_(Pedido), tela_(Tela), d_(Pedido.dmAutorizacao()) {}

TDataSet& TAutorizacao::Pedido() const {
    return f_.dm.qr_Pedido;
}

// Read from the header at each call, so a handler that has just written APROVA sees the new value.
// "E" is the waiting state shown as "Em Aprovação" and "A" is approved; the messages treat other
// values as a refusal.
QString TAutorizacao::Aprova() const {
    return T(Pedido(), "APROVA");
}

// Compares the user's short name with the one DonoBanco() gives, ignoring case and outer spaces.
// The name is kept in Dono after the first successful read. A user without a short name is not the
// master, even if Dono is empty too.
bool TAutorizacao::Mestre(const TUsuarioAutorizacao& u) {
    if (Dono.isEmpty()) Dono = DonoBanco();
    return !u.APEUSU.isEmpty() && u.APEUSU.trimmed().compare(Dono.trimmed(), Qt::CaseInsensitive) == 0;
}

// Has to run before FormShow, which reads FPodeGravar and FSempreReservaTelevendas. It also clears
// the result of an earlier showing, so an old withdrawal cannot turn a new OK into Desistir.
void TAutorizacao::Prepara(const TParametrosAutorizacao& p) {
    FSolicitaRemota = false;
    FPodeGravar = p.PodeGravar;
    FSempreReservaTelevendas = p.SempreReservaTelevendas;
    Resultado = Nenhum;
    fechado_ = false;
    const QString tinta = C("ckFabricacaoTintaVantisWeb");
    // Paints already made are shown as a marked and locked box, so the value Confirma reads back
    // from the box stays true. Without paint items the box is hidden and unmarked.
    if (p.TemItemTinta && p.TintasJaFabricadas) {
        tela_.DefineTexto(tinta, QStringLiteral("Enviado para Fila de Dispensa"));
        tela_.Marca(tinta, true);
        tela_.Habilita(tinta, false);
        tela_.Mostra(tinta, true);
        FEnviarTintas = true;
    } else {
        tela_.DefineTexto(tinta, QStringLiteral("Enviar Tintas para Fila de Dispensa"));
        tela_.Marca(tinta, false);
        tela_.Habilita(tinta, true);
        tela_.Mostra(tinta, p.TemItemTinta);
        FEnviarTintas = false;
    }
}

// ---- users and passwords ----

bool TAutorizacao::CarregaUsuario(const QString& Texto_, TUsuarioAutorizacao& Conjunto) {
    bool achou = false;
    const TUsuarioAutorizacao u = d_.LocalizaUsuario(Texto_, achou);
    if (!achou) {
        Erro(QStringLiteral("Usuário não encontrado"));
        Conjunto = TUsuarioAutorizacao();
        return false;
    }
    if (!u.Ativo) {
        Erro(QStringLiteral("O usuário não está ativo"));
        return false;
    }
    Conjunto = u;
    d_.UltimoUsuario = u;
    return true;
}

// The TIPAUT code of each request of the document, repeated codes included; an unopened set gives
// an empty list. The walk leaves the cursor at the end, so callers must not count on the current
// row.
QList<int> TAutorizacao::Codigos() const {
    QList<int> r;
    TDataSet& a = d_.qrAUT;
    if (!a.Active()) return r;
    for (a.First(); !a.Eof(); a.Next())
        r << a.FieldByName(C("TIPAUT"))->AsInteger();
    return r;
}

// Looks at FLGEST_NOVO, not FLGEST, so releases made on this screen count before they are stored.
// The cursor stays on the first pending row found.
bool TAutorizacao::HaPendencias() const {
    TDataSet& a = d_.qrAUT;
    if (!a.Active()) return false;
    for (a.First(); !a.Eof(); a.Next())
        if (T(a, "FLGEST_NOVO") == QLatin1String("P")) return true;
    return false;
}

void TAutorizacao::edVendedorExit() {
    QString texto = tela_.Texto(C("edVendedor")).trimmed();
    // a supervisor typed as the salesman while a supervisor is asked for is the supervisor: the
    // salesman field goes back to the document's seller
    if (!texto.isEmpty() && tela_.Visivel(C("edSupervisor"))) {
        bool achou = false;
        const TUsuarioAutorizacao u = d_.LocalizaUsuario(texto, achou);
        // The document's own seller is not moved to the supervisor field, even when his rights
        // would let him release requests.
        const bool vendedorDoPedido = u.FILUSU == T(Pedido(), "FILVEN") && u.CODUSU == T(Pedido(), "CODVEN");
        if (achou && u.Ativo && !vendedorDoPedido &&
            RegrasAutorizacao::AceitaSupervisor(u, Mestre(u), Codigos())) {
            // The text is copied to the supervisor field and goes through its normal exit handler,
            // which loads the user and may change APROVA.
            tela_.DefineTexto(C("edSupervisor"), texto);
            edSupervisorExit();
            // If a seller was already accepted, his name is put back and nothing needs checking
            // again. Otherwise the document's seller replaces the typed text and goes through the
            // checks below.
            if (!d_.Vendedor.Vazio()) {
                tela_.DefineTexto(C("edVendedor"), d_.Vendedor.APEUSU);
                HabilitaSupervisor(Aprova());
                return;
            }
            texto = T(Pedido(), "VEND_APEUSU").trimmed();
            tela_.DefineTexto(C("edVendedor"), texto);
        }
    }
    if (!texto.isEmpty()) {
        bool aceito = CarregaUsuario(texto, d_.Vendedor);
        // Permission 29 is what lets a user act as the seller here; the master passes without it.
        if (aceito && !Mestre(d_.Vendedor) && !d_.Vendedor.Permissao(29)) {
            Erro(QStringLiteral("O usuário não tem permissão!"));
            aceito = false;
        }
        if (aceito) {
            tela_.DefineTexto(C("ednomven"), d_.Vendedor.NOMUSU);
        } else {
            // A refused seller is cleared from the screen and from d_ alike, because the password
            // check requires both the typed text and a loaded user.
            tela_.Foca(C("edVendedor"));
            tela_.DefineTexto(C("edVendedor"), QString());
            tela_.DefineTexto(C("ednomven"), QString());
            d_.Vendedor = TUsuarioAutorizacao();
        }
    }
    // Runs after the seller is settled, since the supervisor fields depend on ednomven and on the
    // seller's permission 75.
    HabilitaSupervisor(Aprova());
}

void TAutorizacao::LimpaSupervisor() {
    tela_.DefineTexto(C("edSupervisor"), QString());
    tela_.DefineTexto(C("edNomSup"), QString());
    d_.Supervisor = TUsuarioAutorizacao();
}

// Loads the typed supervisor and checks that he may release the requests present. An empty field
// is valid: it removes the earlier supervisor and, while the document is in "E", turns the
// password label back to the seller's.
void TAutorizacao::edSupervisorExit() {
    const QString texto = tela_.Texto(C("edSupervisor")).trimmed();
    if (texto.isEmpty()) {
        if (Aprova() == QLatin1String("E")) tela_.DefineTexto(C("lbsenha"), QStringLiteral("Senha Vendedor"));
        tela_.DefineTexto(C("edNomSup"), QString());
        d_.Supervisor = TUsuarioAutorizacao();
        return;
    }
    bool aceito = CarregaUsuario(texto, d_.Supervisor);
    if (aceito && !RegrasAutorizacao::AceitaSupervisor(d_.Supervisor, Mestre(d_.Supervisor), Codigos())) {
        Erro(QStringLiteral("O usuário não é supervisor"));
        aceito = false;
    }
    if (aceito) {
        tela_.DefineTexto(C("edNomSup"), d_.Supervisor.NOMUSU);
        tela_.DefineTexto(C("lbsenha"), QStringLiteral("Senha Supervisor"));
        // a supervisor who comes to release the requests approves the document: the box
        // leaves "Em Aprovação", or his rights would release nothing
        if (Aprova() == QLatin1String("E") && tela_.Habilitado(C("cbAprova")) &&
            tela_.Visivel(C("pn_Aprov"))) {
            // The header must be written before cbAprovaChange is called, because the supervisor
            // fields and label are worked out from Aprova(), which reads the header and not the
            // value passed.
            Edita(Pedido());
            Define(Pedido(), C("APROVA"), QStringLiteral("A"));
            cbAprovaChange(QStringLiteral("A"));
        }
    } else {
        tela_.Foca(C("edSupervisor"));
        // Needed for an inactive user in particular: CarregaUsuario leaves the earlier supervisor
        // loaded in that case.
        LimpaSupervisor();
    }
}

// Decides whose password is expected and checks it. The flag drops to false first, so an empty
// password, a missing user or a mismatch all leave it refused.
void TAutorizacao::edSenhaExit() {
    senhaAceita_ = false;
    const QString senha = tela_.Texto(C("edSenha")).trimmed();
    if (senha.isEmpty()) return;
    // The supervisor's password is wanted when his field is visible and either the document is not
    // in "E" or a supervisor was typed. With "E" and the field visible but empty, the seller's
    // password is checked instead.
    const bool supervisor =
        tela_.Visivel(C("edSupervisor")) &&
        (Aprova() != QLatin1String("E") || !tela_.Texto(C("edSupervisor")).trimmed().isEmpty());
    const TUsuarioAutorizacao* u = nullptr;
    if (supervisor) {
        // Both the text and the loaded user are tested, since the field can hold text that its
        // exit handler refused or has not yet processed.
        if (tela_.Texto(C("edSupervisor")).trimmed().isEmpty() || d_.Supervisor.Vazio()) {
            Dialogs().MessageDlg(QStringLiteral("Informe o Supervisor!"), QString(),
                                 TMsgDlgType::mtInformation, mbOK);
            tela_.Foca(C("edSupervisor"));
            tela_.DefineTexto(C("edSenha"), QString());
            return;
        }
        u = &d_.Supervisor;
    } else {
        if (tela_.Texto(C("edVendedor")).trimmed().isEmpty() || d_.Vendedor.Vazio()) {
            Dialogs().MessageDlg(QStringLiteral("Informe o Vendedor!"), QString(), TMsgDlgType::mtInformation,
                                 mbOK);
            tela_.Foca(C("edVendedor"));
            tela_.DefineTexto(C("edSenha"), QString());
            return;
        }
        u = &d_.Vendedor;
    }
    if (RegrasAutorizacao::SenhaConfere(*u, senha)) {
        senhaAceita_ = true;
        return;
    }
    Erro(u->CSENHA.isEmpty() ? QStringLiteral("Senha do sistema difere da senha do banco")
                             : QStringLiteral("Senha inválida"));
    tela_.Foca(C("edSenha"));
}

// ---- the supervisor and the requests ----

void TAutorizacao::HabilitaSupervisor(const QString& /*Aprova*/) {
    d_.AbreConfiguracao();
    // pending requests always show the supervisor's fields, whatever the approval box shows: the
    // one who can release them must find where to identify himself
    bool visivel = d_.qrAUT.Active() && !d_.qrAUT.IsEmpty() && FPendencias;
    // With no pending requests the fields appear just for a reservation: ckRes is marked, a
    // seller's name is shown, and either he lacks permission 75 or FSempreReservaTelevendas is on.
    if (!visivel)
        visivel = tela_.Marcado(C("ckRes")) && !tela_.Texto(C("ednomven")).trimmed().isEmpty() &&
                  (!d_.Vendedor.Permissao(75) || FSempreReservaTelevendas);
    tela_.Mostra(C("edSupervisor"), visivel);
    tela_.Mostra(C("edNomSup"), visivel);
    tela_.Mostra(C("lbsup"), visivel);
    // Uses the same idea as edSenhaExit: in "E" the label names the seller until a supervisor has
    // been loaded.
    tela_.DefineTexto(C("lbsenha"), visivel && (Aprova() != QLatin1String("E") || !d_.Supervisor.Vazio())
                                        ? QStringLiteral("Senha Supervisor")
                                        : QStringLiteral("Senha Vendedor"));
}

// Marks in FLGEST_NOVO the requests that this supervisor's rights cover, judged by type, discount
// rate and approval state. Requests he cannot release are left as they were, and HaPendencias then
// finds them. FLGEST and the releasing user are written later by Confirma, so a refusal in between
// can still be undone.
void TAutorizacao::LiberaAutorizacoes() {
    bool achou = false;
    const TUsuarioAutorizacao s = d_.LocalizaUsuario(tela_.Texto(C("edSupervisor")), achou);
    if (!achou) return;
    const bool mestre = Mestre(s);
    TDataSet& a = d_.qrAUT;
    for (a.First(); !a.Eof(); a.Next())
        if (RegrasAutorizacao::Libera(s, mestre, a.FieldByName(C("TIPAUT"))->AsInteger(),
                                      a.FieldByName(C("TAXDES"))->AsFloat(), Aprova(), FDescontoNoLimite)) {
            Edita(a);
            Define(a, C("FLGEST_NOVO"), QStringLiteral("A"));
            a.Post();
        }
}

// The last character of CHAVE tells whether the seller is active: "001042F" is seller 042 of
// branch 001, inactive. The question comes up for each such row, and one answer other than Yes
// stops the confirmation.
bool TAutorizacao::ConfirmaVendedoresInativos() {
    TDataSet& v = d_.qr_Vdd;
    if (!v.Active()) return true;
    for (v.First(); !v.Eof(); v.Next())
        if (T(v, "CHAVE").endsWith(QLatin1Char('F')) &&
            Dialogs().MessageDlg(
                QStringLiteral(
                    "Existem vendedores desativados vinculados a esta DAV/Pré-venda.\rDeseja continuar?"),
                QStringLiteral("Aviso"), TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes)
            return false;
    return true;
}

// Makes sure that the seller typed on the screen is in the list of sellers and that nobody is
// listed twice. A closed or empty list is left alone, so a document without several sellers gets
// no rows.
void TAutorizacao::AjustaVendedores() {
    TDataSet& v = d_.qr_Vdd;
    if (!v.Active() || v.IsEmpty()) return;
    bool achou = false;
    const TUsuarioAutorizacao u = d_.LocalizaUsuario(tela_.Texto(C("edVendedor")), achou);
    if (achou) {
        const QString chave = u.FILUSU + u.CODUSU;
        // Just the first six characters are compared, branch plus code, so the same seller matches
        // whether his row ends in T or F.
        bool listado = false;
        for (v.First(); !v.Eof() && !listado; v.Next())
            listado = T(v, "CHAVE").left(6) == chave;
        if (!listado) {
            v.Append();
            Define(v, C("FILVDD"), u.FILUSU);
            Define(v, C("CODVDD"), u.CODUSU);
            Define(v, C("CHAVE"), chave + (u.Ativo ? QLatin1Char('T') : QLatin1Char('F')));
            v.Post();
        }
    }
    QStringList vistas;
    v.First();
    // After a delete the loop goes on without Next, because the following row has become the
    // current one and would be skipped. With "001042T" and "001042F" the first row stays and the
    // second goes.
    while (!v.Eof()) {
        const QString chave = T(v, "CHAVE").left(6);
        if (vistas.contains(chave)) {
            v.Delete();
            continue;
        }
        vistas << chave;
        v.Next();
    }
}

// fechado_ tells BtnCancelarPedidoClick whether Confirma reached its end or stopped at one of its
// checks.
void TAutorizacao::Fecha(int r) {
    Resultado = r;
    fechado_ = true;
    tela_.Fecha(r);
}

// The common end of OK, remote request and withdrawal. It checks the people involved, releases
// what the supervisor may release, settles the pending requests, checks the password again and the
// required choices, and finally writes the header and closes. A check that fails returns with the
// screen still open.
void TAutorizacao::Confirma(TOrigem Origem) {
    // Back to true for each attempt, so the refusal message further down reflects this supervisor
    // and not an earlier one.
    FDescontoNoLimite = true;
    if (!senhaAceita_) return;
    TDataSet& p = Pedido();
    if (T(p, "FLGEST") != QLatin1String("E") && tela_.Texto(C("edVendedor")).trimmed().isEmpty()) {
        Dialogs().MessageDlg(QStringLiteral("Informe o Vendedor!"), QString(), TMsgDlgType::mtInformation,
                             mbOK);
        tela_.Foca(C("edSenha"));
        return;
    }
    // A document kept in "E" can be saved without a supervisor, since its requests may stay
    // pending.
    if (tela_.Visivel(C("edSupervisor")) && Aprova() != QLatin1String("E")) {
        if (tela_.Texto(C("edSupervisor")).trimmed().isEmpty()) {
            Dialogs().MessageDlg(QStringLiteral("Informe o Supervisor!"), QString(),
                                 TMsgDlgType::mtInformation, mbOK);
            tela_.Foca(C("edSupervisor"));
            return;
        }
        // The exit handler runs again so that the rights are checked against the text now in the
        // field. If it refuses the user, it has already shown the error and emptied d_.Supervisor,
        // and the confirmation stops.
        edSupervisorExit();
        if (d_.Supervisor.Vazio()) return;
        LiberaAutorizacoes();
    }
    if (!ConfirmaVendedoresInativos()) return;

    TDataSet& a = d_.qrAUT;
    // Must come after LiberaAutorizacoes, whose marks decide what is still pending.
    FPendencias = HaPendencias();
    // Just OK deals with leftover requests here. A remote request is made for them to stay
    // pending, and a withdrawal does not need them released.
    if (FPendencias && Origem == Ok) {
        bool sim = true;
        // If the user asked for a decision, the fall back to "Em Aprovação" has to be accepted
        // with Yes; No and Cancel both refuse. A document already in "E" gets a notice and goes
        // on.
        if (Aprova() != QLatin1String("E")) {
            const QString motivo =
                FDescontoNoLimite
                    ? QStringLiteral(
                          "DAV/Pré-venda não pode ser aprovado porque o supervisor não possui todas as "
                          "permissões. ")
                    : QStringLiteral(
                          "DAV/Pré-venda não pode ser aprovado porque o % de desconto está acima do "
                          "permitido para o supervisor ou por não possuir todas as permissões");
            sim = Dialogs().MessageDlg(
                      motivo + QStringLiteral("\r\nDAV/Pré-venda será gravado como \"Em Aprovação\", "
                                              "Continuar?"),
                      QStringLiteral("Aviso"), TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel) == mrYes;
        } else {
            Aviso(
                QStringLiteral("Autorizações pendentes, DAV/Pré-venda será gravado como \"Em Aprovação\"."));
        }
        // A refusal takes the attempt back: supervisor and password are cleared, and requests
        // whose stored FLGEST is still "P" return to pending. Requests approved in an earlier save
        // keep their state.
        if (!sim) {
            tela_.Foca(C("edSupervisor"));
            LimpaSupervisor();
            tela_.DefineTexto(C("edSenha"), QString());
            senhaAceita_ = false;
            for (a.First(); !a.Eof(); a.Next())
                if (T(a, "FLGEST") == QLatin1String("P")) {
                    Edita(a);
                    Define(a, C("FLGEST_NOVO"), QStringLiteral("P"));
                    a.Post();
                }
            return;
        }
        Edita(p);
        Define(p, C("APROVA"), QStringLiteral("E"));
    }
    // Stores the supervisor on requests that go from "P" to "A" in this confirmation. One approved
    // before already has "A" in FLGEST, so it is skipped and keeps the user who released it.
    if (a.Active())
        for (a.First(); !a.Eof(); a.Next())
            if (T(a, "FLGEST_NOVO") == QLatin1String("A") && T(a, "FLGEST") == QLatin1String("P")) {
                Edita(a);
                Define(a, C("FLGEST"), QStringLiteral("A"));
                Define(a, C("FILUSU"), d_.Supervisor.FILUSU);
                Define(a, C("CODUSU"), d_.Supervisor.CODUSU);
                a.Post();
            }

    // The password is checked again because APROVA or the supervisor may have changed above, and
    // with them whose password counts. A withdrawal keeps the acceptance that
    // BtnCancelarPedidoClick has just tested.
    if (Origem != Desistencia) {
        if (tela_.Texto(C("edSenha")).trimmed().isEmpty()) {
            Erro(QStringLiteral("Senha inválida."));
            return;
        }
        edSenhaExit();
    }
    // CHVAPR is required while its list is visible, which is when the document is being approved
    // or refused.
    if (tela_.Visivel(C("lcDescAprov")) && T(p, "CHVAPR").trimmed().isEmpty()) {
        Erro(QStringLiteral("Selecione a descrição para ") +
             (Aprova() == QLatin1String("A") ? QStringLiteral("aprovação") : QStringLiteral("reprovação")) +
             QStringLiteral("."));
        tela_.Foca(C("lcDescAprov"));
        return;
    }
    if (T(p, "APRCLI").trimmed().isEmpty()) {
        Erro(QStringLiteral("Selecione a aprovação do cliente."));
        tela_.Foca(C("lcDescAprov"));
        return;
    }
    // Catches a password that the second check above has just refused.
    if (!senhaAceita_) return;
    // Asks before a stored document changes hands: saved for 001/042 and now confirmed by 001/057,
    // it needs a Yes. New documents, documents without a seller and those with FLGEST "E" are not
    // asked about.
    if (!f_.FNovoPedido && !T(p, "FILVEN").trimmed().isEmpty() && !T(p, "CODVEN").trimmed().isEmpty() &&
        (T(p, "FILVEN") != d_.Vendedor.FILUSU || T(p, "CODVEN") != d_.Vendedor.CODUSU) &&
        T(p, "FLGEST") != QLatin1String("E") &&
        !Pergunta(QStringLiteral("Confirma regravar para outro vendedor?"), QStringLiteral("Confirmação")))
        return;

    Edita(p);
    // The user recorded on the header is the supervisor if one was accepted on a visible field,
    // otherwise the user of the session.
    if (tela_.Visivel(C("edSupervisor")) && !tela_.Texto(C("edNomSup")).trimmed().isEmpty()) {
        Define(p, C("FILUSU"), d_.Supervisor.FILUSU);
        Define(p, C("CODUSU"), d_.Supervisor.CODUSU);
    } else if (Sessao) {
        Define(p, C("FILUSU"), Sessao->FilialUsuario);
        Define(p, C("CODUSU"), Sessao->CodigoUsuario);
    }
    if (!d_.Vendedor.FILUSU.isEmpty() && !d_.Vendedor.CODUSU.isEmpty()) {
        Define(p, C("FILVEN"), d_.Vendedor.FILUSU);
        Define(p, C("CODVEN"), d_.Vendedor.CODUSU);
    }
    // The first three characters of the chosen entry are stored as the branch.
    if (tela_.Visivel(C("gbAloca"))) Define(p, C("FILALC"), tela_.Texto(C("lcfilial")).left(3));
    const QString bloco = tela_.Texto(C("edBloco")).trimmed();
    // The block decides for both fields: without one, NUMRES is cleared even if a reservation was
    // typed. Both are filled on the left to 8 characters, the reservation with spaces and the
    // block with zeros, so block "12" is stored as "00000012".
    if (!bloco.isEmpty()) {
        Define(p, C("NUMRES"), PreencheEsquerda(tela_.Texto(C("edReserva")).trimmed(), QLatin1Char(' '), 8));
        Define(p, C("NUMBLO"), PreencheEsquerda(bloco, QLatin1Char('0'), 8));
    } else {
        Define(p, C("NUMRES"), QVariant());
        Define(p, C("NUMBLO"), QVariant());
    }
    Define(p, C("ESTA_RESERVADO"), tela_.Marcado(C("ckRes")) ? QStringLiteral("T") : QStringLiteral("F"));
    d_.qr_Aprovacao.Close();
    AjustaVendedores();
    // The order's flag is raised here but not lowered when the box is unmarked.
    if (tela_.Marcado(C("ckRes"))) f_.FReservarItens = true;
    FEnviarTintas = tela_.Marcado(C("ckFabricacaoTintaVantisWeb"));
    // Resultado is already Desistir when BtnCancelarPedidoClick started this confirmation; it is
    // the one sign here that tells a withdrawal from a normal save.
    Fecha(Resultado == Desistir ? Desistir : Confirmado);
}

// ---- showing ----

void TAutorizacao::FormShow() {
    TDataSet& p = Pedido();
    TSessao* s = Sessao;
    d_.AbreConfiguracao();
    tela_.DefineItens(C("cb_Vdd"), d_.Vendedores());
    const bool multiplos = T(d_.qrCFG, "MULT_VENDEDORES") == QLatin1String("T") && f_.FPedidoEditavel;
    tela_.Mostra(C("pn_Vdd"), multiplos);
    const bool trocaVendedor = f_.TemPermissao(260);
    tela_.Habilita(C("gd_Vdd"), trocaVendedor);
    int largura = multiplos ? 646 : 514;

    tela_.Mostra(C("BtnCancelarPedido"), true);
    Edita(p);
    // separation of the goods
    const QString separa = C("ch_Separa");
    const int modo = s ? s->Separa : 0;
    tela_.Mostra(separa, f_.FPedidoEditavel && modo != 0);
    tela_.Habilita(separa, true);
    // Mode 0 stores "F". A new document starts with "T" in modes 1 and 3 and "F" otherwise, while
    // a stored one keeps its value in modes 1 and 2. Modes 3 and 4 force "T" and "F" and lock the
    // box.
    if (f_.FPedidoEditavel) {
        if (modo == 0)
            Define(p, C("SEPARA"), QStringLiteral("F"));
        else if (f_.FNovoPedido)
            Define(p, C("SEPARA"), modo == 1 || modo == 3 ? QStringLiteral("T") : QStringLiteral("F"));
        if (modo == 3 || modo == 4) {
            Define(p, C("SEPARA"), modo == 3 ? QStringLiteral("T") : QStringLiteral("F"));
            tela_.Habilita(separa, false);
        }
    }
    const bool preVenda = T(p, "TIPPED") == QLatin1String("P");
    tela_.Mostra(C("pn_Aprov"), !preVenda);
    const bool semPedidos = !d_.qrAUT.Active() || d_.qrAUT.IsEmpty();
    if (f_.FPedidoEditavel) {
        const bool habilita = !(semPedidos || preVenda);
        // With no requests, or for a pre-sale, there is nothing to decide: the document counts as
        // approved, with reason 0, and the approval controls are locked.
        if (!habilita) {
            Define(p, C("APROVA"), QStringLiteral("A"));
            Define(p, C("CHVAPR"), 0);
        } else if (f_.FNovoPedido) {
            Define(p, C("APROVA"), QStringLiteral("E"));
        }
        for (const char* c : {"cbAprova", "lcDescAprov", "bt_SolicitacaoRemota"})
            tela_.Habilita(C(c), habilita);
        // A stored document that has requests goes back to "E" whenever it is opened for editing,
        // so an earlier decision has to be made again.
        if (!f_.FNovoPedido && !semPedidos && !preVenda) Define(p, C("APROVA"), QStringLiteral("E"));
    }
    // These lines depend on the APROVA value just set and must stay below it.
    tela_.Mostra(C("lcDescAprov"), Aprova() != QLatin1String("E"));
    AbreAprovacao(Aprova());
    // FPendencias has to be current before HabilitaSupervisor runs through the exit handlers
    // below.
    FPendencias = HaPendencias();

    tela_.Habilita(C("BtnOk"), true);
    tela_.Mostra(C("lbRestricao"), true);
    tela_.Mostra(C("ckRes"), true);
    // "C" hides the withdrawal button. "E" disables it, hides the seller panel and locks approval
    // and reservation. In other states withdrawal is possible, but a document that cannot be
    // edited loses OK and its editing controls.
    const QString estado = T(p, "FLGEST");
    if (estado == QLatin1String("C")) {
        tela_.Mostra(C("BtnCancelarPedido"), false);
    } else if (estado == QLatin1String("E")) {
        tela_.Habilita(C("BtnCancelarPedido"), false);
        tela_.Mostra(C("pnlVendedor"), false);
        for (const char* c : {"cbAprova", "lcDescAprov", "ckRes", "bt_SolicitacaoRemota"})
            tela_.Habilita(C(c), false);
    } else {
        tela_.Habilita(C("BtnCancelarPedido"), true);
        if (!f_.FPedidoEditavel) {
            tela_.Habilita(C("BtnOk"), false);
            tela_.Mostra(C("pn_Vdd"), false);
            for (const char* c : {"cbAprova", "lcDescAprov", "cbAprCliente", "bt_SolicitacaoRemota"})
                tela_.Habilita(C(c), false);
            tela_.Mostra(C("ckRes"), false);
            tela_.Mostra(C("lbRestricao"), false);
        }
    }
    tipoEntrega_ = T(p, "TIPENT");
    const bool aloca = s && s->Modulo == QLatin1String("S");
    tela_.Mostra(C("gbAloca"), aloca);

    if (estado != QLatin1String("E")) tela_.DefineTexto(C("edVendedor"), QString());
    tela_.DefineTexto(C("edSupervisor"), QString());
    // With the field just emptied, this call removes the supervisor left in d_ by an earlier
    // showing, before the seller is loaded.
    edSupervisorExit();
    tela_.DefineTexto(C("edSenha"), QString());
    tela_.DefineTexto(C("edVendedor"), T(p, "VEND_APEUSU"));
    senhaAceita_ = false;
    // The document's seller takes the same path as a typed one, so a seller who is inactive or
    // lacks permission 29 is reported as soon as the screen opens.
    if (!tela_.Texto(C("edVendedor")).trimmed().isEmpty()) edVendedorExit();
    HabilitaSupervisor(Aprova());

    const bool reservado = T(p, "ESTA_RESERVADO") == QLatin1String("T");
    // The short window without the request grid is for documents with no requests whose
    // reservation, if there is one, is covered by permission 75. Otherwise the grid is shown and
    // the window grows from 320 to 595.
    if (semPedidos && (!reservado || f_.TemPermissao(75))) {
        tela_.DefineTamanho(largura, 320);
        tela_.Mostra(C("GridErros"), false);
        tela_.Mostra(C("edSupervisor"), false);
    } else {
        tela_.DefineTamanho(largura, 595);
        tela_.Mostra(C("GridErros"), true);
        tela_.Mostra(C("edSupervisor"), FPendencias);
    }
    // Delivery types "0", "2" and "7" hide the reservation number, as does a document that cannot
    // be edited.
    const bool reserva = tipoEntrega_ != QLatin1String("0") && tipoEntrega_ != QLatin1String("2") &&
                         tipoEntrega_ != QLatin1String("7") && f_.FPedidoEditavel;
    tela_.Mostra(C("edReserva"), reserva);
    tela_.Mostra(C("lbreserva"), reserva);
    tela_.DefineTexto(C("edBloco"), T(p, "NUMBLO"));
    tela_.DefineTexto(C("edReserva"), T(p, "NUMRES"));
    // Anything but "F" marks the box, so an empty value counts as reserved here, although the test
    // for the window size asks for "T". ckResClick then unmarks it if the delivery type does not
    // allow a reservation.
    tela_.Marca(C("ckRes"), T(p, "ESTA_RESERVADO") != QLatin1String("F"));
    ckResClick();

    tela_.DefineTexto(C("lbsenha"), tela_.Visivel(C("edSupervisor")) && Aprova() != QLatin1String("E")
                                        ? QStringLiteral("Senha Supervisor")
                                        : QStringLiteral("Senha Vendedor"));
    // Comes after the block on the document's state, which may have enabled the button, and
    // switches it off again.
    if (T(p, "NOVO_ORCAMENTO") == QLatin1String("T") ||
        (T(p, "NOVO_ORCAMENTO") == QLatin1String("F") && preVenda) ||
        (s && s->UsaPAPHOTO && T(p, "ADIANTAMENTO_PAGO") == QLatin1String("T")))
        tela_.Habilita(C("BtnCancelarPedido"), false);

    tela_.DefineTexto(C("lb_AvisoReserva"), QString());
    tela_.DefineTexto(C("lb_AvisoReservaParcial"), QString());
    const bool televendas = T(p, "TELEVE") == QLatin1String("T");
    // Reserves by default a type "5" delivery when the configuration allows it, and a telesales
    // document unless its type is "7". These are the same limits ckResClick applies.
    if (T(d_.qrCFG, "RESERVA_ENT_FUT") == QLatin1String("T") && tipoEntrega_ == QLatin1String("5")) {
        tela_.Marca(C("ckRes"), true);
    } else if (televendas && tipoEntrega_ != QLatin1String("7")) {
        tela_.Marca(C("ckRes"), true);
        tela_.DefineTexto(C("lb_AvisoReserva"), QStringLiteral("Só será reservado após ser aprovado."));
    }
    TDataSet& it = f_.dm.qr_Item;
    if (it.Active()) {
        int reservados = 0, cancelados = 0;
        {
            // counted without the grid following each line; the seller's line stays current
            TControlesDesligados controles(it);
            const TBookmark atual = it.GetBookmark();
            for (it.First(); !it.Eof(); it.Next()) {
                const QString antigo = T(it, "OLD_FLGEST");
                if (antigo == QLatin1String("R")) ++reservados;
                if (antigo == QLatin1String("C")) ++cancelados;
            }
            if (it.BookmarkValid(atual)) it.GotoBookmark(atual);
        }
        // Cancelled lines do not count as open. With 5 lines, 1 cancelled and 2 reserved, 2 of 4
        // open lines are reserved, so the box is unmarked and the partial notice shown; with 4
        // reserved the box is left as it was.
        const int abertos = it.RecordCount() - cancelados;
        if (reservados > 0 && reservados < abertos) {
            tela_.Marca(C("ckRes"), false);
            tela_.DefineTexto(C("lb_AvisoReservaParcial"), QStringLiteral("Parcialmente reservado."));
        }
    }
    // Joined with the current state, FPodeGravar can switch these buttons off but cannot enable
    // one that an earlier block disabled.
    tela_.Habilita(C("bt_SolicitacaoRemota"), FPodeGravar && tela_.Habilitado(C("bt_SolicitacaoRemota")));
    tela_.Habilita(C("BtnOk"), FPodeGravar && tela_.Habilitado(C("BtnOk")));
    // Needs the final state of the box, so it follows the partial reservation check, which may
    // have unmarked it.
    tela_.Habilita(C("ckRes"), !(FSempreReservaTelevendas && tela_.Marcado(C("ckRes")) && televendas));
    tela_.Foca(tela_.Visivel(C("edSupervisor")) ? C("edSupervisor") : C("edVendedor"));
}

// Closes the lookup sets and wipes the password and its acceptance, so the next showing starts
// without them. The request and seller sets, qrAUT and qr_Vdd, are not closed here.
void TAutorizacao::FormClose() {
    d_.qrCFG.Close();
    d_.qr_Fil.Close();
    d_.qr_Usu.Close();
    d_.qr_Aprovacao.Close();
    tela_.DefineTexto(C("edSenha"), QString());
    for (const char* c : {"lbRestricao", "lb_AvisoReserva", "lb_AvisoReservaParcial"})
        tela_.DefineTexto(C(c), QString());
    // FormShow hides this panel for FLGEST "E" and does not show it again, so it has to be
    // restored here for the next document.
    tela_.Mostra(C("pnlVendedor"), true);
    senhaAceita_ = false;
}

// The supervisor fields are refreshed first, even when the box has just been unmarked, because
// their visibility depends on it. A marked box is then undone, with a warning, for delivery type
// "5" when the configuration does not allow it and for type "7" in telesales.
void TAutorizacao::ckResClick() {
    HabilitaSupervisor(Aprova());
    if (!tela_.Visivel(C("ckRes")) || !tela_.Marcado(C("ckRes"))) return;
    const bool televendas = T(Pedido(), "TELEVE") == QLatin1String("T");
    const QString tipo = T(Pedido(), "TIPENT");
    d_.AbreConfiguracao();
    if ((tipo == QLatin1String("5") && T(d_.qrCFG, "RESERVA_ENT_FUT") != QLatin1String("T")) ||
        (tipo == QLatin1String("7") && televendas)) {
        Aviso(QStringLiteral("Não é permitido reserva de mercadorias para \"") +
              f_.Tela.Texto(QStringLiteral("cb_Transpor")) + QStringLiteral("\"."));
        tela_.Marca(C("ckRes"), false);
    }
}

void TAutorizacao::AbreAprovacao(const QString& Aprova_) {
    d_.AbreAprovacao(Aprova_);
    QStringList itens;
    TDataSet& a = d_.qr_Aprovacao;
    // Each entry is the description, a tab and the code. The cursor returns to the first row
    // because cbAprovaChange reads the code from the current row.
    for (a.First(); !a.Eof(); a.Next())
        itens << T(a, "DESAPR") + QLatin1Char('\t') + T(a, "CODTAB");
    a.First();
    tela_.DefineItens(C("lcDescAprov"), itens);
}

// Shows and fills the list of reasons for a decision, or hides it for "E". The caller has to write
// APROVA to the header first, as edSupervisorExit does, because the supervisor fields follow the
// header.
void TAutorizacao::cbAprovaChange(const QString& Valor) {
    HabilitaSupervisor(Valor);
    if (Valor != QLatin1String("E")) {
        if (tela_.Visivel(C("edSupervisor")))
            tela_.DefineTexto(C("lbsenha"), QStringLiteral("Senha Supervisor"));
        tela_.Mostra(C("lcDescAprov"), true);
        AbreAprovacao(Valor);
        // A single reason is chosen for the user, which also satisfies the CHVAPR check in
        // Confirma.
        if (d_.qr_Aprovacao.RecordCount() == 1) {
            Edita(Pedido());
            Define(Pedido(), C("CHVAPR"), d_.qr_Aprovacao.FieldByName(C("CODTAB"))->Value());
        }
    } else {
        tela_.Mostra(C("lcDescAprov"), false);
        d_.qr_Aprovacao.Close();
    }
}

// ---- buttons and keys ----

void TAutorizacao::BtnOkClick() {
    // The focus is dropped before confirming, since Confirma works with what the exit handlers
    // have set and returns at once without an accepted password.
    tela_.Foca(QString());
    // Clears the mark of a remote request that a check in Confirma may have stopped earlier, so
    // this OK is not taken for one.
    FSolicitaRemota = false;
    Confirma(Ok);
}

void TAutorizacao::BtnCancelarClick() {
    tela_.Foca(QString());
    Fecha(Voltar);
}

// Allowed just while the document is in "E", as its requests are to stay pending. The flag is set
// before Confirma, so it remains set even if a check keeps the screen open.
void TAutorizacao::bt_SolicitacaoRemotaClick() {
    if (Aprova() != QLatin1String("E")) {
        Aviso(QStringLiteral(
            "Só é permitido solicitar autorização remota se o orçamento estiver \"Em Aprovação\"."));
        return;
    }
    FSolicitaRemota = true;
    Confirma(Remota);
}

// Withdraws the document after a chain of conditions: it has open items, a closed load is accepted
// by the user, it is not a pre-sale, the question is answered with Yes and the password was
// accepted. The storing itself goes through Confirma like a normal save.
void TAutorizacao::BtnCancelarPedidoClick() {
    TDataSet& p = Pedido();
    const QString filial = T(p, "CODFIL"), tipo = T(p, "TIPPED"), numero = T(p, "NUMPED");
    if (!f_.PossuiItensEmAberto(numero, tipo, filial)) {
        Aviso(QStringLiteral("Este pedido não possui itens em aberto. Desistência não pode ser realizada."));
        return;
    }
    if (T(p, "FLGEST") == QLatin1String("A") && f_.PossuiCargaFechada(numero, tipo, filial, 0) &&
        !Pergunta(
            QStringLiteral("Este pedido possui separação vinculada a uma carga fechada. Serão dados como "
                           "desistidos apenas os itens sem carga definida ou com a carga não finalizada. "
                           "Deseja continuar mesmo assim?"),
            QStringLiteral("Confirmação")))
        return;
    if (T(p, "PREDAV") == QLatin1String("P")) {
        Aviso(QStringLiteral(
                  "Não se pode desistir de uma pré-venda. \r\nResgate a mesma no Checkout e cancele a "
                  "venda.\r\n(PAF_ECF Req V item 5 - Teste 005)"),
              QStringLiteral("Aviso!"));
        return;
    }
    bool recebidos = false;
    // One line already received from a purchase is enough for the stronger question, so the walk
    // stops there; the seller's current line is then restored.
    TDataSet& it = f_.dm.qr_Item;
    if (it.Active()) {
        TControlesDesligados controles(it);
        const TBookmark atual = it.GetBookmark();
        for (it.First(); !it.Eof() && !recebidos; it.Next())
            recebidos = T(it, "VINCULO_COMPRA") == QLatin1String("T");
        if (it.BookmarkValid(atual)) it.GotoBookmark(atual);
    }
    const QString pergunta =
        recebidos ? QStringLiteral(
                        "Esta DAV possui itens que já foram recebidos.\n\rDesistindo desta DAV fará com que "
                        "estes produtos não fiquem mais reservados para o cliente.\n\rDeseja desistir do "
                        "pedido?")
                  : QStringLiteral("Deseja desistir?");
    if (!Pergunta(pergunta, QStringLiteral("Confirmação"))) return;
    // a withdrawal is stored with the user who made it: without an accepted password it is not
    // made, and the screen stays open
    if (!senhaAceita_) {
        Erro(QStringLiteral("Senha inválida."));
        tela_.Foca(C("edSenha"));
        return;
    }
    // Must be set before Confirma, which closes with Desistir just when it finds this value.
    Resultado = Desistir;
    Confirma(Desistencia);
    // a withdrawal the checks kept open is not taken by a later OK
    if (!fechado_) Resultado = Nenhum;
}

void TAutorizacao::bt_IncluirVddClick() {
    if (!f_.TemPermissao(260)) {
        Dialogs().MessageDlg(QStringLiteral("Vendedor sem permissão [260] Realizar Troca de Vendedor!"),
                             QStringLiteral("Aviso"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (!tela_.Habilitado(C("gd_Vdd"))) return;
    TDataSet& v = d_.qr_Vdd;
    // A row still waiting for its seller blocks another one, so at most one blank row is added at
    // a time. The new row is left unposted until cb_VddEscolhe fills it in.
    if (!v.IsEmpty() && T(v, "CHAVE").trimmed().isEmpty()) return;
    v.Append();
    Define(v, C("FILPED"), T(Pedido(), "CODFIL"));
    Define(v, C("TIPPED"), T(Pedido(), "TIPPED"));
    Define(v, C("NUMPED"), T(Pedido(), "NUMPED"));
}

void TAutorizacao::bt_ExcluirVddClick() {
    if (!f_.TemPermissao(260)) {
        Dialogs().MessageDlg(QStringLiteral("Vendedor sem permissão [260] Realizar Troca de Vendedor!"),
                             QStringLiteral("Aviso"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TDataSet& v = d_.qr_Vdd;
    if (tela_.Habilitado(C("gd_Vdd")) && !v.IsEmpty()) v.Delete();
}

// Takes a key of three characters of branch, three of code and the active flag: "001042T" stores
// 001 and 042. An empty key removes the row.
void TAutorizacao::cb_VddEscolhe(const QString& Chave) {
    TDataSet& v = d_.qr_Vdd;
    Edita(v);
    if (Chave.trimmed().isEmpty()) {
        Define(v, C("FILVDD"), QVariant());
        Define(v, C("CODVDD"), QVariant());
        Define(v, C("CHAVE"), QVariant());
        // The row may still be an unposted insert, so it is posted before being deleted.
        v.Post();
        v.Delete(); // a row without a seller is not kept
        return;
    }
    Define(v, C("FILVDD"), Chave.left(3));
    Define(v, C("CODVDD"), Chave.mid(3, 3));
    Define(v, C("CHAVE"), Chave);
    v.Post();
}

// Shortcut keys act as their buttons do: a disabled or hidden button does nothing, but the key is
// still set to 0 so that nobody else handles it. Escape goes back without looking at a button's
// state.
void TAutorizacao::FormKeyDown(int& Key) {
    const auto botao = [&](const char* nome, void (TAutorizacao::*acao)()) {
        if (tela_.Habilitado(C(nome)) && tela_.Visivel(C(nome))) (this->*acao)();
        Key = 0;
    };
    switch (Key) {
    case Qt::Key_F2:
        botao("BtnCancelarPedido", &TAutorizacao::BtnCancelarPedidoClick);
        break;
    case Qt::Key_F10:
        botao("BtnOk", &TAutorizacao::BtnOkClick);
        break;
    case Qt::Key_F3:
        botao("bt_SolicitacaoRemota", &TAutorizacao::bt_SolicitacaoRemotaClick);
        break;
    case Qt::Key_Escape:
        BtnCancelarClick();
        Key = 0;
        break;
    default:
        break;
    }
}
