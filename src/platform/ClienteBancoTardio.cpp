// The database client's functions that NVORDER calls, each forwarding to libpq, which is loaded on
// the first of them (or ahead, while the login dialog waits): see platform/BibliotecaTardia.h.
// A libpq function not listed here fails to link: add it beside the others, with the header's
// signature.

#include "platform/BibliotecaTardia.h"

#include <libpq-fe.h>

// One object serves all the forwarders below, so a background load and a first call share the same
// lock and handle. Creating it loads nothing; the library is opened by Carrega or by the first
// Simbolo.
TBibliotecaTardia& ClienteBanco() {
    static TBibliotecaTardia b(NV_SONAME_LIBPQ);
    return b;
}

// Returns at once. A forwarder called while the thread is still loading waits for it on the mutex
// inside Carrega.
void CarregaClienteBancoAoFundo() {
    ClienteBanco().CarregaAoFundo();
}

extern "C" {

// The pattern of all the functions here: the macro takes the pointer's type from libpq's header
// and the symbol's name from the same word, here "PQbackendPID". The lookup goes through the
// library's handle, so it finds libpq's function and not this one of the same name, which would
// call itself. Each function keeps its own pointer, so later calls skip the lookup.
int PQbackendPID(const PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQbackendPID)(conn);
}
// Results come from libpq and must be released by it, so this goes to the same library as the
// calls that made them.
void PQclear(PGresult* res) {
    NV_FUNCAO_TARDIA(ClienteBanco(), PQclear)(res);
}
char* PQcmdStatus(PGresult* res) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQcmdStatus)(res);
}
char* PQcmdTuples(PGresult* res) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQcmdTuples)(res);
}
// A failed connection is normally reported through the returned object, to be examined with
// PQstatus and released with PQfinish. A missing library is different: it raises
// EBibliotecaAusente before there is any object.
PGconn* PQconnectdb(const char* conninfo) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQconnectdb)(conninfo);
}
int PQconsumeInput(PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQconsumeInput)(conn);
}
PGresult* PQcopyResult(const PGresult* src, int flags) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQcopyResult)(src, flags);
}
int PQenterPipelineMode(PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQenterPipelineMode)(conn);
}
char* PQerrorMessage(const PGconn* conn) {
    // The text belongs to the connection, so callers copy what they need and do not free it.
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQerrorMessage)(conn);
}
PGresult* PQexec(PGconn* conn, const char* query) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQexec)(conn, query);
}
// The parameter arrays pass through untouched. Each must hold nParams entries unless it is null,
// and a null entry in paramValues is an SQL NULL.
PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                       int resultFormat) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQexecParams)(conn, command, nParams, paramTypes, paramValues,
                                                          paramLengths, paramFormats, resultFormat);
}
int PQexitPipelineMode(PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQexitPipelineMode)(conn);
}
// Also needed for a connection that failed to open; the pointer must not be used afterwards.
void PQfinish(PGconn* conn) {
    NV_FUNCAO_TARDIA(ClienteBanco(), PQfinish)(conn);
}
int PQfmod(const PGresult* res, int field_num) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQfmod)(res, field_num);
}
char* PQfname(const PGresult* res, int field_num) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQfname)(res, field_num);
}
// For memory that libpq hands to the caller, such as the buffer from PQunescapeBytea. It is not
// for results, which PQclear releases.
void PQfreemem(void* ptr) {
    NV_FUNCAO_TARDIA(ClienteBanco(), PQfreemem)(ptr);
}
Oid PQftype(const PGresult* res, int field_num) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQftype)(res, field_num);
}
// After an asynchronous send, a null return marks the end of a statement's results. In pipeline
// mode it separates one statement's results from the next, so one null does not mean the whole
// pipeline is finished.
PGresult* PQgetResult(PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQgetResult)(conn);
}
// PQgetvalue gives an empty string for an SQL NULL, so only this call tells it from a real empty
// text.
int PQgetisnull(const PGresult* res, int tup_num, int field_num) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQgetisnull)(res, tup_num, field_num);
}
int PQgetlength(const PGresult* res, int tup_num, int field_num) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQgetlength)(res, tup_num, field_num);
}
// The pointer refers to memory inside the result and is lost with PQclear.
char* PQgetvalue(const PGresult* res, int tup_num, int field_num) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQgetvalue)(res, tup_num, field_num);
}
// Tells whether PQgetResult would block. It reads nothing from the socket itself, so
// PQconsumeInput has to be called first for the answer to change.
int PQisBusy(PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQisBusy)(conn);
}
int PQnfields(const PGresult* res) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQnfields)(res);
}
int PQnparams(const PGresult* res) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQnparams)(res);
}
int PQntuples(const PGresult* res) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQntuples)(res);
}
const char* PQparameterStatus(const PGconn* conn, const char* paramName) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQparameterStatus)(conn, paramName);
}
Oid PQparamtype(const PGresult* res, int param_num) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQparamtype)(res, param_num);
}
PGpipelineStatus PQpipelineStatus(const PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQpipelineStatus)(conn);
}
int PQpipelineSync(PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQpipelineSync)(conn);
}
void PQreset(PGconn* conn) {
    NV_FUNCAO_TARDIA(ClienteBanco(), PQreset)(conn);
}
// Null when the result carries no such field, so callers check before converting it to text.
char* PQresultErrorField(const PGresult* res, int fieldcode) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQresultErrorField)(res, fieldcode);
}
ExecStatusType PQresultStatus(const PGresult* res) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQresultStatus)(res);
}
int PQsendDescribePrepared(PGconn* conn, const char* stmt) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQsendDescribePrepared)(conn, stmt);
}
// A success here, as with the other send functions, means only that the request was dispatched;
// the server's verdict comes through PQgetResult.
int PQsendPrepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQsendPrepare)(conn, stmtName, query, nParams, paramTypes);
}
int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                      int resultFormat) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQsendQueryParams)(
        conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}
// The statement must already be prepared under stmtName; its parameter types were settled then, so
// this signature has none.
int PQsendQueryPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                        const int* paramLengths, const int* paramFormats, int resultFormat) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQsendQueryPrepared)(conn, stmtName, nParams, paramValues,
                                                                 paramLengths, paramFormats, resultFormat);
}
// The descriptor remains libpq's: it may be polled but not closed, and it can change after
// PQreset.
int PQsocket(const PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQsocket)(conn);
}
ConnStatusType PQstatus(const PGconn* conn) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQstatus)(conn);
}
// retbuflen receives the decoded size, which is needed because the bytes may contain zeros.
unsigned char* PQunescapeBytea(const unsigned char* strtext, size_t* retbuflen) {
    return NV_FUNCAO_TARDIA(ClienteBanco(), PQunescapeBytea)(strtext, retbuflen);
}

} // extern "C"
