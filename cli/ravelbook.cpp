// ravelbook: writes an ECD book from a call script, or checks an existing one, through the
// Ravelbook library.
//
//   ravelbook gerar ROTEIRO --saida DIR --entrada DIR
//   ravelbook verificar SPED.txt --entrada DIR [--json]
//   ravelbook verificar --regras
#include <string>
#include <string_view>
#include <vector>

#include "cli/Comandos.h"
#include "cli/Comum.h"
#include "ravelbook.h"

namespace {

constexpr std::string_view Uso =
    "uso:\n"
    "  ravelbook gerar ROTEIRO --saida DIR --entrada DIR\n"
    "      faz uma chamada da biblioteca por linha do roteiro (|REG|campo|...|) e grava\n"
    "      SPED.txt, erro.txt e log.txt em DIR de saída; DIR de entrada tem cfop.res,\n"
    "      municipio.res, ncm.res e pais.res\n"
    "  ravelbook verificar SPED.txt --entrada DIR [--json]\n"
    "      confere um livro de leiaute 1 antes do envio: o que o validador oficial\n"
    "      recusa (erro) ou estranha (aviso), e as linhas que a biblioteca rejeita ou\n"
    "      grava de outro modo; sai com 1 quando há erro\n"
    "  ravelbook verificar --regras\n"
    "      lista as regras que verificar aplica e as que só o programa oficial decide\n"
    "  ravelbook --versao\n";

// Reads "--nome VALOR" and "--nome=VALOR"; the rest are positional arguments.
struct Argumentos {
    std::vector<std::string> posicionais;
    std::string saida, entrada;
    // The two tem flags record that an option was given, even with an empty value: "--saida=" sets
    // temSaida and leaves saida empty, so main tests both.
    bool temSaida = false, temEntrada = false, json = false, regras = false;
    // Non-empty means that Le stopped early and the other fields may be incomplete; main tests it
    // before reading them.
    std::string erro;
};

// Parsing starts at argv[2], since main has already taken argv[1] as the command. It knows nothing
// of the commands: which options each one needs or refuses is decided in main. When an option is
// repeated, the last value stays.
Argumentos Le(int argc, char** argv) {
    Argumentos a;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string* destino = nullptr;
        bool* marca = nullptr;
        // Without "=", find gives npos and nome is the whole argument. For "--saida=out" nome is
        // "--saida", 7 of 11 characters, and the value starts at position 8.
        std::string_view nome = arg.substr(0, arg.find('='));
        // The whole argument is compared here, not nome, so "--json=1" does not match and ends as
        // an unknown option.
        if (arg == "--json" || arg == "--regras") {
            (arg == "--json" ? a.json : a.regras) = true;
            continue;
        }
        if (nome == "--saida") {
            destino = &a.saida;
            marca = &a.temSaida;
        } else if (nome == "--entrada") {
            destino = &a.entrada;
            marca = &a.temEntrada;
        } else if (arg.starts_with("--")) {
            a.erro = "opção desconhecida " + std::string(arg);
            return a;
        } else {
            // Anything without a leading "--" lands here, a single-dash argument such as "-x"
            // included.
            a.posicionais.emplace_back(arg);
            continue;
        }
        // A nome shorter than arg means that an "=" was found; only the first one splits, so
        // "--saida=a=b" gives "a=b". Otherwise the next argument is consumed as the value, even if
        // it starts with "--".
        if (nome.size() < arg.size()) {
            *destino = arg.substr(nome.size() + 1);
        } else if (i + 1 < argc) {
            *destino = argv[++i];
        } else {
            a.erro = "falta o valor de " + std::string(nome);
            return a;
        }
        *marca = true;
    }
    return a;
}

// Returns the exit code so that main can report and leave in one statement. The usage goes to
// stderr here, but to stdout when help was asked for.
int ErroDeUso(std::string_view motivo) {
    cli::Aviso(motivo);
    cli::Escreve(stderr, Uso);
    return cli::SaidaUso;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return ErroDeUso("falta o comando");
    std::string_view comando = argv[1];
    // Help and version are answered before Le runs, so arguments after them are ignored.
    if (comando == "--ajuda" || comando == "--help" || comando == "-h") {
        cli::Escreve(stdout, Uso);
        return cli::SaidaOk;
    }
    if (comando == "--versao" || comando == "--version") {
        cli::Escreve(stdout, "ravelbook " RAVELBOOK_VERSAO " (biblioteca " +
                                 std::to_string(Info_Versao()) + ")\n");
        return cli::SaidaOk;
    }
    Argumentos a = Le(argc, argv);
    if (!a.erro.empty()) return ErroDeUso(a.erro);

    if (comando == "gerar") {
        if (a.posicionais.size() != 1) return ErroDeUso("gerar leva um roteiro");
        if (!a.temSaida || a.saida.empty()) return ErroDeUso("falta --saida DIR");
        if (!a.temEntrada || a.entrada.empty()) return ErroDeUso("falta --entrada DIR");
        if (a.json || a.regras) return ErroDeUso(a.json ? "gerar não leva --json" : "gerar não leva --regras");
        return cli::Gerar({a.posicionais[0], a.saida, a.entrada});
    }
    if (comando == "verificar") {
        // The rule list needs neither a book nor a reference folder, so this form is settled
        // before those are required.
        if (a.regras) {
            if (!a.posicionais.empty() || a.temSaida || a.temEntrada || a.json)
                return ErroDeUso("verificar --regras não leva outros argumentos");
            return cli::ListaRegras();
        }
        if (a.posicionais.size() != 1) return ErroDeUso("verificar leva um arquivo SPED.txt");
        if (a.temSaida) return ErroDeUso("verificar não leva --saida");
        if (!a.temEntrada || a.entrada.empty()) return ErroDeUso("falta --entrada DIR");
        return cli::Verificar({a.posicionais[0], a.entrada, a.json});
    }
    return ErroDeUso("comando desconhecido " + std::string(comando));
}
