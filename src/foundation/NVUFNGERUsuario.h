#pragma once
// General functions: system users (look-up, password digests, schema owner) and the permission
// flags applied to menus and toolbars. Statements run on the BDE session's first database.

#include <QString>
#include <array>
#include <cstdint>

class QMenu;
class QToolBar;
class TCustomConnection;
class TQuery;

bool LocalizaUsuario(const QString& identificacao, QString& filialUsuario, QString& codigoUsuario);
// The older numeric digest of a password (variant 1 for SENHA1, 2 for SENHA2); empty when the
// password, branch or code is blank. A code that is not a number raises EConvertError.
QString CodificaSenha(const QString& filial, const QString& codigo, std::uint8_t variante,
                      const QString& senha);
bool AutenticaUsuario(const QString& identificacao, const QString& senha, QString& filialUsuario,
                      QString& codigoUsuario, QString& permissoes);
bool ValidaSenhaUsuario(const QString& identificacao, const QString& senha);
QString DonoBanco(bool atualiza = false);
// Whether the user is active (SIGNAT not negative), on Db; his level NIVUSU goes to Nivel (-1
// when he has none).
bool NivelUsuarioAtivo(TCustomConnection* Db, const QString& Filial, const QString& Codigo, int& Nivel);
// Opens in Consulta, on Db, the branch, code and permissions (FILUSU, CODUSU, PERMIS) of the user
// with the login name Apelido.
void AbreUsuarioPorApelido(TQuery& Consulta, TCustomConnection* Db, const QString& Apelido);
// The login name of the user with the external code CodExt, on Db; empty when none.
QString ApelidoPorCodigoExterno(TCustomConnection* Db, const QString& CodExt);
void LeDonoBanco(QString& dono, QString& localDado, QString& localIndice);
void DonoBancoPadrao(QString& dono, QString& localDado, QString& localIndice);

// Permission N (1..1000) is flag N-1.
using TPermissoes = std::array<bool, 1000>;
// The flags of a permission text (character N "S" grants N); the master user gets them all.
TPermissoes MontaPermissoes(const QString& texto, bool usuarioMestre);
// Menu items and toolbar buttons carry their permission number in the property "Tag"
// (nv_foundation_ui).
int AplicaPermissoesMenu(QMenu* menu, const TPermissoes& flags);
void AplicaPermissoesBarra(QToolBar* barra, const TPermissoes& flags);
