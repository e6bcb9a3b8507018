bash tests/cli/instalacao.sh "$RAVELBOOK_OBRA"
