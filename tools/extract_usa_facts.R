# Writes R's per-state facts (datasets: state.name, state.abb, state.x77) as semicolon-separated
# text, one state per line in R's order, every number exactly as R holds it.
# Usage: Rscript extract_usa_facts.R > facts.txt
plain <- function(v) format(v, scientific = FALSE, trim = TRUE, digits = 15, drop0trailing = TRUE)
cat("# R datasets: state.name; state.abb; state.x77 columns in order; see NOTICE.\n")
cat(paste(c("name", "abb", colnames(state.x77)), collapse = ";"), "\n", sep = "")
for (i in seq_along(state.name)) {
    values <- vapply(state.x77[i, ], plain, character(1))
    cat(paste(c(state.name[i], state.abb[i], values), collapse = ";"), "\n", sep = "")
}
