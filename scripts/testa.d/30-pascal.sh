bash tests/pascal/testa.sh "$RAVELBOOK_OBRA"
