/*
 * ravelbook.h — the whole public interface of the Ravelbook library, which writes the
 * ECD bookkeeping file (layout "LECD") one record line per call.
 *
 * Books up to 2012 (layout 1) go through one function per record, Registro0000 ...
 * Registro9999, under the conventions below. Books of 2020 onwards (layout 9) go through
 * RegistroLinha, one line of the book in its own shape; its contract is at its declaration
 * ("Layout 9", at the end). The lifecycle, the output files, the lock, ErrosDoRegistro and
 * ObservacoesDoRegistro are shared.
 *
 * Conventions shared by every function below (for RegistroLinha, where its contract does
 * not say otherwise):
 *  - Texts are NUL-terminated Windows-1252 bytes (not UTF-8: "ç" is the one byte 0xE7),
 *    in the arguments, in the files and in the messages. A null pointer is the empty
 *    text. The library never writes through a text argument. UTF-8 is not converted: its
 *    two-byte letters would reach the book as two characters ("Ã§" for "ç"), so convert
 *    before calling.
 *  - Dates go to record functions as the host's regional short date: DD/MM/AAAA under
 *    Brazilian settings, and always on Linux ("31/12/2008"; day and month may have one
 *    digit, a year of one or two digits is taken within 50 years of the current one, and
 *    a time after the date is dropped); the Windows DLL reads the user's format as it
 *    stood when the run opened, the form in which hosts of the host runtime write dates.
 *    The file receives DDMMAAAA ("31122008"). A date that cannot be read becomes empty,
 *    which the record's date tests refuse.
 *  - Every field is cleaned and cut to its maximum length (I550 and I555 take their text
 *    as passed, J800 its whole document). Text fields lose their leading blanks, and
 *    every control character, "!" and "|"; numeric fields keep only digits and commas.
 *    A value longer than its field is cut and still written, with the
 *    observation made of the field's echo label, a tab, "Quantidade de caracteres maior
 *    que o permitido - Permitido: " and the maximum, "; Passados: " and the length after
 *    cleaning, in erro.txt and in ObservacoesDoRegistro; an observation never rejects.
 *  - Record functions and Inicia_SPED return 0 when the line was written (the run was
 *    opened) and -1 otherwise. Validators return 1 (accepted) or 0.
 *  - Texts handed back by the library are counted strings: the pointer points at the
 *    first character, the int32_t at p-4 holds the length in bytes and the int32_t at
 *    p-8 a reference count; a NUL follows the last character. A reference count of -1
 *    marks a constant that is never freed. The empty text is a null pointer. Release a
 *    string the library handed back with LiberaTexto (or, on Windows, through the shared
 *    memory manager of the host runtime, as the host runtime does for its own strings).
 *    On Linux the blocks come from malloc; on Windows from the host runtime's shared
 *    memory manager (borlndmm.dll) when it is loaded in the process, otherwise from the
 *    process heap (GetProcessHeap), one allocator for the whole process.
 *  - Amounts are written with a decimal comma ("1.234,56" or "1234,56"). Numeric fields
 *    keep only digits and commas, so a "." or a leading "-" is dropped (the side of an
 *    amount travels in its own D/C indicator). In the amount fields VL_SLD_INI, VL_DEB,
 *    VL_CRED, VL_SLD_FIN (I155), VL_LCTO (I200), VL_DC (I250), VAL_DEBD, VAL_CREDD (I310),
 *    VL_CTA (I355) and VL_CTA_AGL (J100, J150), a value whose last "." comes after every
 *    "," and is followed by one or two digits and then only characters of code 32 or
 *    below (blanks, tabs) or nothing ("5000.00", "1234.5", "1,234.56") is refused: the
 *    record is rejected (-1) with the error "-V   Valor com ponto decimal (use vírgula): "
 *    and the value as passed, one per field. A "." followed by three digits is a
 *    thousands separator ("1.234" is 1234). An amount that cannot be read as one is
 *    refused the same way with "-V   Valor inválido: " and the value as passed: one with an
 *    ASCII letter anywhere between two digits ("1e3"), more than one ",", more than two
 *    digits after its "," ("12,345") or no digit at all (empty, null, "abc"); a value that
 *    also has a decimal point gets the decimal-point error only. A currency sign, thousands
 *    points and a sign stay accepted ("R$ 0,01", "1.234.567,89", "1.250", "-12,50").
 *  - A child record belongs to the most recent record of its parent type. While the most
 *    recent call of the parent type in the run was rejected, the child is rejected too,
 *    with the error "-P   Registro pai rejeitado: " and the parent's code; the next
 *    written parent lifts this. The pairs (child: parent) are, and only these: 0180: 0150,
 *    I015: I012, I051 and I052: I050, I151 and I155: I150, I250: I200, I310: I300,
 *    I355: I350, I555: I550, J100, J150 and J800: J005, J930: J900. A child whose parent
 *    type was not called in the run is not affected, block openings are not parents here,
 *    and a child refused this way refuses nothing in turn.
 *  - A rejected record's errors in erro.txt: its single-occurrence error (-1), the parent
 *    error (-P), the amount errors (-V) in field order, then its own tests (-2 onwards).
 *  - Checked per record call: the field cleaning and lengths above, the record's own
 *    tests (CNPJ and CPF check digits, state codes, municipality and country codes in the
 *    reference files, dates, the fixed code lists, required fields; a participant of 0150
 *    whose COD_PAIS is a country of pais.res other than Brazil's 1058 may leave UF and
 *    COD_MUN empty or blank, and one that is given is tested), the layout's order of
 *    record types (a type after a later one raises an observation, never an error), the
 *    single-occurrence rule (-1), the parent rule (-P) and the amounts (-V). Registro9999
 *    adds the checks of the run: mandatory record types missing, and fewer children than
 *    parents in the pairs 0150/0180, I012/I015, I050/I051, I050/I052, I150/I155,
 *    I200/I250, I300/I310, I350/I355, J005/J100, J005/J150, J005/J800, J005/J930 (reported,
 *    never rejecting). Not checked: the rules across records that the official validator
 *    applies to the whole book (entries whose debits equal their credits, balances that
 *    carry from one period to the next, accounts, participants, cost centres and
 *    histories that a line refers to, statements against the chart, the terms' names and
 *    line counts given by the host, an accountant among the signatories, the structure of
 *    the book); `ravelbook verificar` checks those.
 *  - erro.txt, CR LF lines, one block per record call that had something to say, in call
 *    order: an empty line; the header line (" REGISTRO I050"; "REGISTRO 0990" for the
 *    closing records of blocks 0, I and J; none for 9999); one echo line per field, "\t",
 *    the field's label padded with blanks, "\t", the value as passed (a date already in
 *    DDMMAAAA), " -> " and the value written followed by "|"; then, when the record was
 *    rejected, an empty line, "\tErro(s) do Registro:" and one line per error, "\t  " and
 *    the error; then, when it had observations, an empty line, "\tObservação do
 *    Registro:" and one line per observation, "\t  " and the observation (an observation
 *    may begin with a tab of its own). A record written without observations leaves
 *    nothing. The final checks of Registro9999 are a block of their own without header
 *    or echo lines, and the start of a run that replaced old output files begins erro.txt
 *    with two empty lines, "\tObservação do Registro:" and one line per file replaced.
 *    Wherever erro.txt, ErrosDoRegistro or ObservacoesDoRegistro show a text that came
 *    from the host (a value as passed, in its echo line or quoted in a message, the
 *    output path), each byte below 0x20 of it (CR, LF, tab, ...) is shown as a blank:
 *    "A\r\nB" shows as "A  B", so the host's texts never break or forge a line. The
 *    library's own texts keep their bytes (the tab that begins an observation). erro.txt
 *    thus holds only whole CR LF lines; SPED.txt is cleaned of those bytes anyway.
 *  - One run at a time per loaded library. Any function may be called from any thread,
 *    also while another thread is inside the library: every function holds the library's
 *    one lock for its whole call, so calls take turns, a line or an error block is never
 *    mixed with another, and the counts stay right. A validator called from an interface
 *    thread waits for the record call of a worker to end. The lines go to SPED.txt in the
 *    order the calls took the lock, so record calls of one book from several threads
 *    must still come in layout order for the book to be valid, and the most recent record
 *    of a type (above) is the most recent of any thread. The texts of ErrosDoRegistro
 *    and ObservacoesDoRegistro, by contrast, are the calling thread's own: they hold the
 *    reasons of that thread's most recent record call, whatever other threads called
 *    since, and a thread that reads them after another thread's call (an interface
 *    thread asking for a worker's reasons) gets the empty text. The lock is recursive: a
 *    message handler may call back into the library from inside the call that shows the
 *    message. While a message is shown (the default handler waits for the user), the
 *    other threads' calls wait too.
 *  - Output files: DIR_SAIDA/SPED.txt, DIR_SAIDA/erro.txt, DIR_SAIDA/log.txt, CR LF line
 *    ends. Reference files in DIR_ENTRADA: cfop.res, municipio.res, ncm.res, pais.res.
 */
#ifndef RAVELBOOK_H
#define RAVELBOOK_H

#include <stdbool.h>
#include <stdint.h>

/* Linkage of an export. */
#if defined(_WIN32)
#  if defined(RAVELBOOK_COMPILANDO)
#    define RAVELBOOK_API __declspec(dllexport)
#  else
#    define RAVELBOOK_API __declspec(dllimport)
#  endif
#elif defined(RAVELBOOK_COMPILANDO)
#  define RAVELBOOK_API __attribute__((visibility("default")))
#else
#  define RAVELBOOK_API
#endif

/* Calling convention of an export: stdcall on 32-bit Windows, the platform's one elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#  define RAVELBOOK_CALL __stdcall
#else
#  define RAVELBOOK_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Run lifecycle ------------------------------------------------------------------ */

/* Opens a run. DIR_SAIDA receives SPED.txt, erro.txt and log.txt (old copies are deleted);
 * DIR_ENTRADA must hold the four reference files. An empty or null directory is refused as
 * one that does not exist. What an interrupted Registro9999 left in DIR_SAIDA
 * (SPED.txt.novo, SPED.txt.novo1 ... SPED.txt.novo99) is removed without a word. 0 when
 * the run was opened; -1 when a run is already open (nothing shown) or a directory,
 * reference file or old output file is in the way (the reason is shown through the
 * message handler). */
RAVELBOOK_API int32_t RAVELBOOK_CALL Inicia_SPED(const char *DIR_SAIDA, const char *DIR_ENTRADA);

/* Closes the open run, writing the statistics table to log.txt. Does nothing without a run. */
RAVELBOOK_API void RAVELBOOK_CALL Finaliza_SPED(void);

/* The library's version number: always 107. */
RAVELBOOK_API int32_t RAVELBOOK_CALL Info_Versao(void);

/* ---- Host support ------------------------------------------------------------------- */

/* Releases one reference of a string the library handed back; frees it at zero. A null
 * pointer or a constant (reference count -1) is left alone. */
RAVELBOOK_API void RAVELBOOK_CALL LiberaTexto(char *texto);

/* Installs the function that receives each message text (Windows-1252, no newline added)
 * instead of the default message box (on Linux: the text and "\n" on standard error).
 * A null pointer restores the default. */
typedef void (RAVELBOOK_CALL *RavelbookTratadorMensagem)(const char *texto);
RAVELBOOK_API void RAVELBOOK_CALL DefineTratadorMensagem(RavelbookTratadorMensagem tratador);

/* Why the calling thread's most recent record call (Registro0000 ... Registro9999) was
 * rejected: its error messages, each as erro.txt shows it after "\t  " (bytes below 0x20
 * of the host's texts as blanks) and followed by CR LF; for Registro9999 the messages of
 * the final checks follow its own. A line that could not be written gives "Erro ao tentar
 * escrever no arquivo " and the path of SPED.txt. The empty text after a record without
 * errors, before the thread's first record call of a run, outside a run, after any
 * thread's Inicia_SPED or Finaliza_SPED, and on a thread other than the one that made the
 * call; validators, cleaners and date helpers leave it as it was, and other threads'
 * record calls do not touch it. Never NULL; Windows-1252, NUL-terminated, owned by the
 * library and valid until the calling thread's next record call or any thread's
 * Inicia_SPED or Finaliza_SPED: copy it to keep it. Do not release it. */
RAVELBOOK_API const char *RAVELBOOK_CALL ErrosDoRegistro(void);

/* The observations of the calling thread's most recent record call (over-long values cut,
 * ordering breaks, ...), written or rejected, in the same form and under the same rules as
 * ErrosDoRegistro; an observation's own leading tab is kept. */
RAVELBOOK_API const char *RAVELBOOK_CALL ObservacoesDoRegistro(void);

/* ---- Text cleaners (need no run) ---------------------------------------------------- */

/* *resultado receives the text without control characters (0x00-0x1F), "!" and "|".
 * The string *resultado held before is released; the new one is a counted string owned
 * by the caller (a null pointer when empty). */
RAVELBOOK_API void RAVELBOOK_CALL RemoveAlfaInvalid(char **resultado, const char *texto);

/* *resultado receives only the digits and commas of the text; same ownership rules. */
RAVELBOOK_API void RAVELBOOK_CALL RemoveNumInvalid(char **resultado, const char *texto);

/* ---- Code-list validators (need no run) ---------------------------------------------
 * Each takes a formatted value: the field text followed by the separator "|". */
RAVELBOOK_API bool RAVELBOOK_CALL vIND_DEC(const char *texto);     /* first character 0 or 1 */
RAVELBOOK_API bool RAVELBOOK_CALL vIND_MOV(const char *texto);     /* first character 0 or 1 */
RAVELBOOK_API bool RAVELBOOK_CALL vIND_SIT_ESP(const char *texto); /* first character 0 to 5 */
RAVELBOOK_API bool RAVELBOOK_CALL vCOD_ENT_REF(const char *texto); /* piece of the institution list */
RAVELBOOK_API bool RAVELBOOK_CALL vIND_ESC(const char *texto);     /* piece of "G,R,A,B,Z" */
RAVELBOOK_API bool RAVELBOOK_CALL vCOD_NAT(const char *texto);     /* piece of "01,02,03,04,05,09" */
RAVELBOOK_API bool RAVELBOOK_CALL vTIPO_ESC(const char *texto);    /* first character 0 or 1 */
RAVELBOOK_API bool RAVELBOOK_CALL vIND_DAD(const char *texto);     /* first character 0 or 1 */

/* ---- Identifier and place validators ------------------------------------------------ */

/* CNPJ (14 digits) and CPF (11 digits) by their modulus-11 check digits; punctuation is
 * ignored, a short number is completed with zeros on the right. */
RAVELBOOK_API bool RAVELBOOK_CALL vCNPJ(const char *texto);
RAVELBOOK_API bool RAVELBOOK_CALL vCPF(const char *texto);
/* State registration: accepts every value. */
RAVELBOOK_API bool RAVELBOOK_CALL vInscEst(const char *IE, const char *UF);
/* Federation unit ("SP", "sp", "SP|", "EX" for abroad). */
RAVELBOOK_API bool RAVELBOOK_CALL vUF(const char *texto);
/* Municipality code (formatted, e.g. "3550308|") found in municipio.res; needs an open run. */
RAVELBOOK_API bool RAVELBOOK_CALL vCod_Municipio(const char *texto);
/* Country code (formatted, "1058|" or "01058|") found in pais.res, leading zeros aside;
 * needs an open run. */
RAVELBOOK_API bool RAVELBOOK_CALL vCOD_PAIS(const char *texto);

/* ---- Date helpers (need no run) ----------------------------------------------------- */

/* True when positions 1-2, 3-4 and 5-8 hold a real day, month and year (DDMMAAAA). */
RAVELBOOK_API bool RAVELBOOK_CALL IsSPEDDate(const char *texto);
/* Days since 30 December 1899 of a formatted DDMMAAAA date ("31122008|" is 39813.0); 0 on
 * failure. */
RAVELBOOK_API double RAVELBOOK_CALL SPEDDateToDateTime(const char *texto);
/* Reads *texto as a date in the regional format ("31/12/2008"; during a run, the format
 * read when Inicia_SPED opened it) and replaces it with DDMMAAAA ("31122008"), or with the
 * empty text (null) when it cannot be read. A blank
 * or empty text is left as it is. The old string is released (a constant never is); the
 * new one is a counted string owned by the caller. */
RAVELBOOK_API void RAVELBOOK_CALL ddmmaaaaToSPEDDate(char **texto);

/* ---- Block 0 ------------------------------------------------------------------------ */

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0000(const char *DT_INI, const char *DT_FIN,
    const char *NOME, const char *CNPJ, const char *UF, const char *IE, const char *COD_MUN,
    const char *IM, const char *IND_SIT_ESP);
RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0001(const char *IND_MOV);
RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0007(const char *COD_ENT_REF, const char *COD_INSCR);
RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0020(const char *IND_DEC, const char *CNPJ,
    const char *UF, const char *IE, const char *COD_MUN, const char *IM, const char *NIRE);
RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0150(const char *COD_PART, const char *NOME,
    const char *COD_PAIS, const char *CNPJ, const char *CPF, const char *NIT, const char *UF,
    const char *IE, const char *IE_ST, const char *COD_MUN, const char *IM, const char *SUFRAMA);
/* An ongoing relationship leaves DT_FIN_REL empty (or blank): it is then not tested and is
 * written empty ("|0180|03|01012010||"); an end date that is given must be a real date. */
RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0180(const char *COD_REL, const char *DT_INI_REL,
    const char *DT_FIN_REL);
/* Writes the block 0 line count computed from the lines written so far. */
RAVELBOOK_API int32_t RAVELBOOK_CALL Registro0990(void);

/* ---- Block I ------------------------------------------------------------------------ */

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI001(const char *IND_MOV);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI010(const char *IND_ESC, const char *COD_VER_LC);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI012(const char *NUM_ORD, const char *NAT_LIVR,
    const char *TIPO_ESC, const char *COD_HASH_AUX);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI015(const char *COD_CTA_RES);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI020(const char *REG_COD, const char *NUM_AD,
    const char *CAMPO, const char *DESCRICAO, const char *TIPO);
/* QTD_LIN, the book's line count, as given; left empty (nothing, or nothing but characters
 * of code 32 or below) it is filled in by Registro9999 (see there). */
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI030(const char *NUM_ORD, const char *NAT_LIVR,
    const char *QTD_LIN, const char *NOME, const char *NIRE, const char *CNPJ,
    const char *DT_ARQ, const char *DT_ARQ_CONV, const char *DESC_MUN);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI050(const char *DT_ALT, const char *COD_NAT,
    const char *IND_CTA, const char *NIVEL, const char *COD_CTA, const char *COD_CTA_SUP,
    const char *CTA);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI051(const char *COD_ENT_REF, const char *COD_CCUS,
    const char *COD_CTA_REF);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI052(const char *COD_CCUS, const char *COD_AGL);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI075(const char *COD_HIST, const char *DESCR_HIST);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI100(const char *DT_ALT, const char *COD_CCUS,
    const char *CCUS);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI150(const char *DT_INI, const char *DT_FIN);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI151(const char *ASSIN_DIG);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI155(const char *COD_CTA, const char *COD_CCUS,
    const char *VL_SLD_INI, const char *IND_DC_INI, const char *VL_DEB, const char *VL_CRED,
    const char *VL_SLD_FIN, const char *IND_DC_FIN);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI200(const char *NUM_LCTO, const char *DT_LCTO,
    const char *VL_LCTO, const char *IND_LCTO);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI250(const char *COD_CTA, const char *COD_CCUS,
    const char *VL_DC, const char *IND_DC, const char *NUM_ARQ, const char *COD_HIST_PAD,
    const char *HIST, const char *COD_PART);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI300(const char *DT_BCTE);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI310(const char *COD_CTA, const char *COD_CCUS,
    const char *VAL_DEBD, const char *VAL_CREDD);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI350(const char *DT_RES);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI355(const char *COD_CTA, const char *COD_CCUS,
    const char *VL_CTA, const char *IND_DC);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI500(const char *TAM_FONTE);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI510(const char *NM_CAMPO, const char *DESC_CAMPO,
    const char *TIPO_CAMPO, const char *TAM_CAMPO, const char *DEC_CAMPO, const char *COL_CAMPO);
/* The text holds the record's fields already joined with "|" and is written as passed,
 * except that CR and LF bytes are left out (they would split the line). */
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI550(const char *RZ_CONT);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI555(const char *RZ_CONT_TOT);
/* Writes the block I line count computed from the lines written so far. */
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroI990(void);

/* ---- Block J ------------------------------------------------------------------------ */

RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ001(const char *IND_DAD);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ005(const char *DT_INI, const char *DT_FIN,
    const char *ID_DEM, const char *CAB_DEM);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ100(const char *COD_AGL, const char *NIVEL_AGL,
    const char *IND_GRP_BAL, const char *DESCR_COD_AGL, const char *VL_CTA_AGL,
    const char *IND_DC_BAL);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ150(const char *COD_AGL, const char *NIVEL_AGL,
    const char *DESCR_COD_AGL, const char *VL_CTA_AGL, const char *IND_VL);
/* The whole cleaned RTF document is written, whatever its length. */
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ800(const char *ARQ_RTF);
/* QTD_LIN as in RegistroI030. */
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ900(const char *NUM_ORD, const char *NAT_LIVR,
    const char *NOME, const char *QTD_LIN, const char *DT_INI_ESCR, const char *DT_FIN_ESCR);
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ930(const char *IDENT_NOM, const char *IDENT_CPF,
    const char *IDENT_QUALIF, const char *COD_ASSIN, const char *IND_CRC);
/* Writes the block J line count computed from the lines written so far. */
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroJ990(void);

/* ---- Block 9 ------------------------------------------------------------------------ */

RAVELBOOK_API int32_t RAVELBOOK_CALL Registro9001(const char *IND_MOV);
/* One count line per record type written so far, then its own line and those of 9990 and
 * 9999; written as one unit. */
RAVELBOOK_API int32_t RAVELBOOK_CALL Registro9900(void);
RAVELBOOK_API int32_t RAVELBOOK_CALL Registro9990(void);
/* The file's line count, then the final checks (mandatory record types, children missing
 * under their parents), reported in erro.txt without changing the result.
 * When I030 or J900 was written with QTD_LIN left empty, the book is written again with
 * that count (the one this line carries) in their lines and this line at the end, into a
 * new file of the output folder ("SPED.txt.novo") that takes the name SPED.txt in one
 * rename: a reader of SPED.txt finds the old complete book or the new one, never a part.
 * The library goes on with the new file. When that fails (disk full, folder not
 * writable, on Windows a reader holding SPED.txt without sharing its deletion), SPED.txt
 * is as before, "Erro ao tentar escrever no arquivo " and its path are shown, the record
 * is rejected (-1) and the final checks still run; call Registro9999 again once the cause
 * is gone. When SPED.txt was replaced during the run (the terms are no longer where they
 * were written), nothing is filled in and the line is appended as usual, with the
 * observation "QTD_LIN não preenchido: o arquivo SPED.txt foi substituído durante a
 * geração". */
RAVELBOOK_API int32_t RAVELBOOK_CALL Registro9999(void);

/* ---- Layout 9 ------------------------------------------------------------------------
 *
 * RegistroLinha takes one line of a layout-9 book (books of 2020 onwards), any record, in
 * the book's own shape and without its line end: "|I250|1.01|CC01|100,00|D||H01|Venda|P1|".
 * 0 when the line was written (with or without observations), -1 when it was rejected.
 *
 * The run's layout is set by its first record call. A layout-1 export starts a layout-1
 * run; a 0000 line starts a run of the layout of its period: a DT_FIN in 2020 or later is
 * layout 9; one of 2013 to 2019 (layouts 2 to 8) is rejected naming the year and the
 * layouts the library writes; one of 2012 or earlier is rejected pointing at the layout-1
 * exports. A first line other than 0000 is rejected. In a layout-9 run every layout-1
 * record export (Registro0000 ... Registro9999) is rejected with the error "-L   Esta
 * execução grava um livro do leiaute 9, ..."; in a layout-1 run RegistroLinha is rejected.
 * Validators, cleaners and date helpers serve both.
 *
 * Values arrive in the book's format and are checked, never changed: nothing is cleaned,
 * cut or merged. Dates are DDMMAAAA; amounts are digits with an optional comma and at most
 * the field's decimals, with no sign and no thousands separator; codes carry all their
 * digits (COD_PAIS 01058; pais.res's 1058 matches it); text is ISO 8859-1, and a field
 * holding a byte 0x00-0x1F, 0x7F or 0x80-0x9F is rejected with the byte named (so a line
 * with CR or LF, as in the RTF of J800 and J801, is rejected: the host removes them). The
 * line written is the line received plus CR LF, except the counts left empty, which the
 * library fills in: the one field of 0990, I990, J990, K990, 9990 and 9999 (empty,
 * "|0990||", or left out, "|0990|": either is written "|0990|N|"), QTD_REG_BLC of
 * a 9900 line, and QTD_LIN of I030 and J900 (filled at 9999 by the rewrite Registro9999
 * describes). "|9900|" alone writes one 9900 line per record type written, in the table's
 * order, then those of 9900, 9990 and 9999, as one write (refused once 9900 lines were sent
 * one by one). A count that is given is checked
 * and a wrong one rejects the line; a QTD_LIN given is checked at 9999. The layout's
 * tables come from leiautes/9/ (records, fields, rules, states).
 *
 * Rules applied per line; a rule the layout makes an aviso gives an observation and the
 * line is written, every other one rejects it:
 *  - the line: REGRA_ESTRUTURA_INVALIDA ("|" at both ends; the record's fields, plus the
 *    extra fields earlier I020 lines declare for it, and for I550 and I555 the fields of
 *    the I510 lines: REGRA_NUM_CAMPOS_RELATORIO; unknown records and block C, which the
 *    official program fills in, are rejected too);
 *    REGRA_HIERARQUIA_ARQUIVO (under its open parent, in the table's order, within its
 *    occurrence 1, 0:1, 0:N, 1:N or 1:12, each block closed before the next; a child of a
 *    rejected parent); REGRA_OCORRENCIA_UNITARIA_ARQ; REGRA_REGISTRO_NAO_SE_APLICA (a
 *    record I010's book kind does not hold, once I010 is written; J801 and J932 without
 *    0000 IND_FIN_ESC 1; J935 without IND_GRANDE_PORTE 1; in block K without IND_ESC_CONS
 *    S, anything but K001 with IND_DAD 1 and K990);
 *  - each field: REGRA_CAMPO_INVALIDO (kind, bytes, fixed texts such as LECD and J800FIM,
 *    dates that exist, decimals), REGRA_CAMPO_OBRIGATORIO (counts the library fills are
 *    exempt), REGRA_TAMANHO_CAMPO_INVALIDO (exact or maximum; 255 for a text without a
 *    size; CPF 11 or CNPJ 14 where either goes), the value lists (REGRA_VALORES_VALIDOS_
 *    INVALIDO, or the field's own REGRA_TABELA_... or REGRA_VERSAO_LC: COD_VER_LC is 9.00;
 *    so 0000's REGRA_TABELA_SITUACAO and REGRA_TABELA_SIT_INICIO_PER, 0007's
 *    REGRA_TABELA_INSTITUICOES_CADASTRO, 0180's REGRA_TABELA_RELACIONAMENTO, I050 and K200's
 *    REGRA_TABELA_NATUREZA), REGRA_OBRIGATORIA_DT_EX_SOCIAL (I030's required DT_EX_SOCIAL),
 *    REGRA_VALIDA_CNPJ (12 characters A-Z or 0-9 worth their code minus 48, then two
 *    modulo-11 check digits: 12ABC34501DE35 passes), REGRA_VALIDA_CPF, REGRA_TABELA_UF (the
 *    27 states), REGRA_TABELA_MUNICIPIO and REGRA_TABELA_PAIS (municipio.res, pais.res;
 *    K100's REGRA_TABELA_PAISES),
 *    REGRA_VALIDA_HEXADECIMAL, REGRA_CAMPO_CARACTERE_INVALIDO; K100's REGRA_MAIOR_IGUAL_ZERO
 *    (a sign in a percentage); an I020 field of type N is an amount of two decimals, of at
 *    most 19 digits in I155, I157, I200, I250, I310 and I355
 *    (REGRA_VALIDA_CAMPO_ADICIONAL_NUMERICO_MF); an I510 field is of the kind and decimals
 *    its I510 gives (REGRA_TIPO_CAMPO_RAZAO_AUXILIAR);
 *  - the keys: a line's key fields (leiautes/9/registros.tsv, column chave) do not repeat
 *    under its parent line (in the whole file under a parent that occurs once), wherever a
 *    rule of the record says so, named after that rule: 0020 and 0150's
 *    REGRA_REGISTRO_DUPLICADO, I050's REGRA_COD_CTA_DUPLICADO, I052's
 *    REGRA_COD_CCUS_COD_AGL_DUPLICIDADE (under one I050), I075's REGRA_REGISTRO_DUPLICADO,
 *    I100's REGRA_COD_CCUS_DUPLICADO, I150's REGRA_DUPLICIDADE_PERIODO_SALDO_PERIODICO,
 *    I155's REGRA_DUPLICIDADE_CONTA_SALDO_PERIODICO (under one I150), I300's
 *    REGRA_DATA_BALANCETE_DUPLICADO, I310's REGRA_DETALHE_BALANCETE_DUPLICADO (under one
 *    I300), I355's REGRA_COD_CTA_DT_RES_DUPLICIDADE (under one I350), J100, J150 and J210's
 *    REGRA_COD_AGL_DUPLICIDADE (under one J005, when filled), J215's
 *    REGRA_DUPLICIDADE_HIST_FAT (under one J210; an aviso), J930 and J932's
 *    REGRA_IDENT_CPF_CNPJ_COD_ASSIN_DUPLICIDADE; 9900's REGRA_REG_BLC_DUPLICIDADE. Unique
 *    entry numbers (I200) are not checked: they grow with the entries;
 *  - against the line and what the run holds, every other rule of leiautes/9/regras.tsv
 *    whose alcance is biblioteca (leiautes/testes/test_regras_biblioteca.py keeps that column
 *    and the code together): 0000's REGRA_DATA_INI_MAIOR,
 *    REGRA_PERIODO_MAXIMO_ESCRITURACAO, REGRA_INICIO_PERIODO, REGRA_FIM_PERIODO,
 *    REGRA_PERIODO_MINIMO_ESCRITURACAO (without IND_SIT_ESP, whole months from the first
 *    day), REGRA_COD_MUN_INV_UF, REGRA_HASH_SUBSTITUIDA, REGRA_SCP_OBRIGATORIO,
 *    REGRA_SCP_NAO_PREENCHER, REGRA_CNPJ_DIFERENTE_SCP (and 0035's),
 *    REGRA_CONGLOMERADO_MES_12; 0020's REGRA_DUPLICIDADE_CNPJ_REG_0000_REG_0020,
 *    REGRA_VERIFICA_CNPJ_REG_0000_REG_0020, REGRA_OCORRENCIA_0020_ARQ (a branch's book, IND_DEC
 *    1, has one 0020) and REGRA_CONGLOMERADO_NA_MATRIZ; 0150's
 *    REGRA_CAMPO_NAO_OBRIGATORIO_PAIS_BRASIL (UF and COD_MUN only for Brazil, 01058);
 *    0180's REGRA_DT_INI_MAIOR_DT_FIN_REL; I012's REGRA_OCORRENCIA_UNITARIA_I012 (books A
 *    and Z), REGRA_VALIDA_TIPO_LIVRO_AUXILIAR (0000 IND_NIRE 1: TIPO 0) and
 *    REGRA_CAMPO_COD_HASH_AUX_OBRIGATORIO (books R and B, TIPO 0); I020's
 *    REGRA_REG_COD_NUM_AD_DUPLICADO; I030's REGRA_PREENCHE_DATA_I030 (an aviso),
 *    REGRA_VALIDA_IDENT_MF_LIVRO_RAS (an aviso: a RAS's NAT_LIVR ends in _MF exactly when
 *    0000 IDENT_MF is S),
 *    REGRA_IGUAL_NOME_REG0000, REGRA_IGUAL_CNPJ_REG0000, REGRA_MAIOR_QUE_ZERO,
 *    REGRA_CAMPO_OBRIGATORIO_NIRE, REGRA_NIRE_UF, REGRA_DATA_INI_MAIOR_ADV; I050's
 *    REGRA_MAIOR_QUE_UM, REGRA_COD_CTA_IGUAL_COD_CTA_SUP,
 *    REGRA_COD_CTA_SUP_OBRIGATORIO, REGRA_CONTA_SUPERIOR_NAO_SE_APLICA,
 *    REGRA_CTA_DE_NIVEL_SUPERIOR_INVALIDA (the superior an earlier account of the chart:
 *    REGRA_CODIGO_CONTA_NIVEL_SUPERIOR_INVALIDO, synthetic: REGRA_CONTA_NIVEL_SUPERIOR_NAO_
 *    SINTETICA, of a lower level: REGRA_NIVEL_DE_CONTA_NIVEL_SUPERIOR_INVALIDO, of the same
 *    nature from level 3: REGRA_NATUREZA_CONTA), REGRA_ANO_ALT_MAIOR_ANO_FIN (an aviso),
 *    REGRA_AGL_CCUS_VAZIO_PREENCHIDO (at its I052 lines: one code with and without a cost
 *    centre); I051, I052 and I053's REGRA_REGISTRO_PARA_CONTA_ANALITICA; I053's
 *    REGRA_COD_IDT_UNICO_POR_CONTA, REGRA_NAT_090_UNICA_POR_CONTA; I100's
 *    REGRA_DT_ALT_DATA_MAIOR; I150's REGRA_DATA_INTERVALO_DO_ARQUIVO,
 *    REGRA_DT_INI_MAIOR_DT_FIN, REGRA_DATA_MES, REGRA_DT_INI_INICIO_MES,
 *    REGRA_DT_FIN_FIM_MES; I155, I250, I310 and I355's REGRA_CONTA_PARA_LANCAMENTO
 *    (REGRA_CONTA_NO_PLANO_CONTAS, REGRA_CONTA_ANALITICA) and REGRA_CCUS_NO_CENTRO_CUSTOS
 *    (defined by an earlier I100); I155's and I157's REGRA_IND_DC_INI_OBRIGATORIO, I155's
 *    REGRA_IND_DC_FIN_OBRIGATORIO, I155's REGRA_VALIDACAO_SALDO_FINAL (the final balance is
 *    the initial one plus debits less credits, signed by IND_DC_INI and IND_DC_FIN),
 *    REGRA_VALIDACAO_SALDO_INI_DIF_FIN (from the second I150, the initial balance is the
 *    previous period's final one for the account and cost centre, zero where that period
 *    did not list them); with 0000 IDENT_MF S, the fields I020 adds under the names the
 *    layout gives them: I155's REGRA_IND_DC_INI_MF_OBRIGATORIO, REGRA_IND_DC_FIN_MF_OBRIGATORIO,
 *    REGRA_VALIDACAO_SALDO_FINAL_MF, REGRA_VALIDACAO_SALDO_INI_DIF_FIN_MF,
 *    REGRA_CAMPOS_SALDOS_PERIODICOS_DIFERENTE_ZERO_MF, I157's REGRA_IND_DC_INI_MF_OBRIGATORIO,
 *    I200's REGRA_OBRIG_MF_I200; I157's
 *    REGRA_EXISTE_I157_PERIODO_POSTERIOR (under the I150 that starts with the book); I200's
 *    REGRA_DATA_INTERVALO_DO_ARQUIVO, REGRA_DT_LCTO_EXT_OBRIGATORIA, REGRA_DT_LCTO_EXT_INDEVIDA,
 *    REGRA_DT_LCTO_EXT_INV, REGRA_OBRIG_NAO_MF_I200 (VL_LCTO not zero), REGRA_DATA_ANTIGA
 *    (an aviso: 01/01/1980 or before; J005's too); I250's REGRA_LANC_EXT_CONTA_RESULTADO (a
 *    late entry, I200 IND_LCTO X, posts to no result account);
 *    I250's REGRA_COD_HIS_PAD_NO_HISTORICO_PADRAO (an earlier I075),
 *    REGRA_HISTORICO_OBRIGATORIO and REGRA_CODIGO_PARTICIPANTE (an earlier 0150; an aviso);
 *    I300 and I350's REGRA_DATA_INTERVALO_DO_ARQUIVO; I355's REGRA_CONTA_RESULTADO; I500's
 *    REGRA_TAM_FONTE; I550 and I555's REGRA_TODOS_CAMPOS_VAZIOS (an aviso); in a RAS (I030
 *    NAT_LIVR RAZAO_AUXILIAR_DAS_SUBCONTAS or RAZAO_AUXILIAR_DAS_SUBCONTAS_MF), the I510
 *    lines declare the ledger's 26 fields in the layout's order (REGRA_RAS_REGISTRO_INVALIDO,
 *    REGRA_RAS_REGISTRO_DUPLICADO) and, once they have, each I550 gets the ledger's rules:
 *    REGRA_RAS_CAMPOS_OBRIGATORIOS, REGRA_VALIDA_RAS_NAT_SUB_CNT_I550,
 *    REGRA_VALIDA_RAS_SUBCONTA_I550_I015 (an earlier I015), REGRA_VALIDA_RAS_CNPJ_I550_I015,
 *    REGRA_RAS_CNPJ_DIFERENTE_DECLARANTE, REGRA_RAS_DATA_VALIDA_I550, REGRA_RAS_LIMITE_DATA
 *    (an aviso: DATA_LCTO within the book), REGRA_RAS_VALIDA_IND_DC,
 *    REGRA_RAS_VALIDA_IND_ADOC_INI, REGRA_RAS_COD_VALIDOS_ADOC_INIC (natures 90 to 95),
 *    REGRA_RAS_VALIDA_SALDO_FINAL_SUBCONTA, REGRA_RAS_SALDOS_DIFERENTES_ZERO; J005's REGRA_CAB_DEM_OBRIGATORIO, REGRA_PERIODO_SUP_UM_ANO (an aviso:
 *    past the same day a year later); J100 and J150's
 *    REGRA_OBRIGATORIO_I052 (a detail line's COD_AGL in an earlier I052; total lines need
 *    none), REGRA_OBRIGATORIO_I052_MESMO_GRUPO (the accounts the code gathers in I052 are
 *    of the line's group: J100 A nature 01, P 02 or 03; J150 04), REGRA_MAIOR_QUE_ZERO,
 *    REGRA_COD_AGL_IGUAL_COD_AGL_SUPERIOR, REGRA_COD_AGL_SUP_OBRIGATORIO,
 *    REGRA_COD_AGL_NAO_SE_APLICA; J150's REGRA_NU_ORDEM_DUPLICADO, REGRA_OCO_UNICA_NIVEL_1
 *    (one level-1 line under a J005); J210's REGRA_EXISTE_AGLUTINACAO_J210,
 *    REGRA_EXISTE_AGL_J210_MESMO_GRUPO (its accounts of nature 03),
 *    REGRA_EXISTE_DLPA_OU_DMPL (the J210 lines of a J005 are all of one IND_TIP) and
 *    REGRA_UNICO_DLPA (an aviso); J801's REGRA_REGISTRO_NAO_DEVE_EXISTIR_NORTF (the RTF holds
 *    none of C001, I001, J001, K001, J800, J801 and J900); J900's REGRA_IGUAL_NUM_ORD_REGI030,
 *    REGRA_VALIDA_CONTEUDO_NAT_LIVR, REGRA_IGUAL_NOME_REG0000, REGRA_IGUAL_DT_INI_REG0000,
 *    REGRA_IGUAL_DT_FIN_REG0000; J930's REGRA_QUALIF_INV_RESP_LEGAL,
 *    REGRA_OBRIGATORIO_CONTADOR, REGRA_ADVERTENCIA_CONTADOR and REGRA_AVISO_ASSIN_CNPJ (avisos),
 *    and J932's REGRA_QUALIF_INVALIDA_ASS_TERMO, REGRA_OBRIGATORIO_ASS_TERMO,
 *    REGRA_ADV_ASS_CONTADOR_TERMO (an aviso); both's REGRA_TABELA_ASSINANTE_DESC (900, and 910
 *    on the term, qualified as Contador or Contabilista, any letter case) and
 *    REGRA_VALIDA_FORMATO_SEQUENCIAL_CRC (an aviso: UF/AAAA/NÚMERO); J935's
 *    REGRA_COD_CVM_AUD_OBRIGATORIO (an auditor with a CPF); block K's: K030's
 *    REGRA_DATA_MAIOR_INICIAL_CONS, REGRA_PERIODO_CONS, REGRA_IGUAL_DT_FIN_REG0000,
 *    REGRA_OBRIGATORIO_K030 (only in a book ending in December); K100's
 *    REGRA_OBRIGATORIO_CNPJ_BRASIL, REGRA_PERC_MENOR_IGUAL_100, REGRA_CONSOLIDADA_INICIO_DIFERENTE (an
 *    aviso), REGRA_CONSOLIDADA_FINAL_DIFERENTE, REGRA_ANO_IGUAL_ANTERIOR_K030,
 *    REGRA_DATA_FIN_MAIOR_IGUAL, REGRA_PERIODO_CONS; K110's
 *    REGRA_ANO_IGUAL_ANTERIOR_POSTERIOR_K030; K115's REGRA_EXISTE_EMP_COD_K100 (an earlier
 *    K100; K210, K310 and K315's too) and REGRA_PERC_MENOR_IGUAL_100; K200's superior rules
 *    as I050's (REGRA_CTA_CONSOLIDADA_DE_NIVEL_SUPERIOR_INVALIDA) and REGRA_ANALITICA_NIVEL_2
 *    (an aviso: an analytic account of nature 01 to 04 is of level 3 or more); K210's
 *    REGRA_CONTA_CONSOLIDADA_ANALITICA; K300's REGRA_EXISTE_K200_ANALITICA and
 *    REGRA_CALCULO_VALOR_CONSOLIDADO (VAL_CS is VAL_AG less VAL_EL, each signed by its
 *    indicator); K315's REGRA_EMP_COD_CONTRA_DIFERENTE_EMP_COD_PARTE and
 *    REGRA_COD_CTA_DIFERENTE_COD_CONTRA (avisos), REGRA_MAIOR_QUE_ZERO; the closing counts'
 *    REGRA_QTD_LIN_... and 9900's REGRA_QTD_REG_BLC.
 * Registro 9999's line then reports, as layout 1's final checks do (a block without echo
 * lines, and in ErrosDoRegistro after its own errors, never rejecting): REGRA_REGISTRO_
 * OBRIGATORIO (a record the book kind makes mandatory, where its parent was written with
 * data; those 0000's flags make mandatory: 0035 with TIP_ECD 1, 0020 with IND_CENTRALIZADA
 * 1, I020 with IDENT_MF S, I157 with IND_MUDANC_PC 1, J801 and J932 with IND_FIN_ESC 1,
 * J935 with IND_GRANDE_PORTE 1; block K when IND_ESC_CONS is S and DT_FIN is in December or
 * IND_SIT_ESP is filled; REGRA_OBRIGATORIO_K030 when it ends in December),
 * REGRA_REGISTRO_NAO_SE_APLICA for lines written before I010 that
 * its kind does not hold, REGRA_IGUAL_QTD_LIN_REG9999 for a QTD_LIN given, and
 * REGRA_QTD_REG_BLC_OBRIGATORIO for a record type without its 9900 line.
 * The other rules of the layout are not applied: those of alcance verificar in
 * leiautes/9/regras.tsv need later lines or memory that grows with the entries (an entry's
 * sums and its count of debits and credits, balances against postings, statements against
 * balances, unique entry numbers, records that must exist somewhere, the cost centre of an
 * I051 or I052, which the I100 lines after them define) and are left to `ravelbook
 * verificar`; those of alcance fora (signatures, the hashes of replaced books, the
 * recovered block C, the referential chart) are the official program's.
 *
 * erro.txt, for a line that has something to say: an empty line, " REGISTRO " and the
 * record code; one line per field after REG (fixed texts included): a tab, the field's name,
 * a tab, the value as received and "|" (a control byte shown as a blank); then, when
 * rejected, an empty line, "\tErro(s) do Registro:" and one line per error, "\t  ", the
 * field's name (the record code for a rule of the whole line), ": ", the reason and
 * " [REGRA_...]" where the layout names the rule; then observations the same way under
 * "\tObservação do Registro:". ErrosDoRegistro and ObservacoesDoRegistro give the same
 * items. log.txt counts the layout-9 record types as it counts layout 1's.
 */
RAVELBOOK_API int32_t RAVELBOOK_CALL RegistroLinha(const char *LINHA);

#ifdef __cplusplus
}
#endif

#endif /* RAVELBOOK_H */
