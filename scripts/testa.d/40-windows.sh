bash tests/windows/executa.sh "$RAVELBOOK_OBRA-win"
