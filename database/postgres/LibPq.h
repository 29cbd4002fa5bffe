#pragma once
// The PostgreSQL client library, loaded when the first server connection needs it. A program
// that only ever opens its file never loads libpq and the libraries under it (Kerberos, LDAP,
// TLS …), whose loading took most of a console command's start. The provider calls every libpq
// function through pq().
#include <libpq-fe.h>

namespace postgres::libpq {

#define LEDGRA_LIBPQ_FUNCTIONS(X)                                                                             \
    X(PQclear) X(PQcmdTuples) X(PQconninfoFree) X(PQconninfoParse) X(PQconnectdbParams) X(PQconsumeInput)     \
    X(PQdb) X(PQenterPipelineMode) X(PQerrorMessage) X(PQexec) X(PQexecParams) X(PQexitPipelineMode)          \
    X(PQfinish) X(PQfmod) X(PQfname) X(PQfreemem) X(PQftable) X(PQftablecol) X(PQftype) X(PQgetResult)         \
    X(PQgetisnull) X(PQgetlength) X(PQgetvalue) X(PQhost) X(PQisBusy) X(PQnfields) X(PQntuples)                \
    X(PQpipelineSync) X(PQport) X(PQresultErrorField) X(PQresultStatus) X(PQsendQuery) X(PQsendQueryParams)     \
    X(PQstatus) X(PQtransactionStatus)

struct Api {
#define LEDGRA_LIBPQ_MEMBER(name) decltype(&::name) name = nullptr;
    LEDGRA_LIBPQ_FUNCTIONS(LEDGRA_LIBPQ_MEMBER)
#undef LEDGRA_LIBPQ_MEMBER
};

// The library's functions, loaded on the first call; raises provider::ConnectionFailed (and
// tries again next time) when the library is not installed.
const Api& pq();

}  // namespace postgres::libpq
