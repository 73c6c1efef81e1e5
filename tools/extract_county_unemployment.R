# Writes the county unemployment table of R's maps package (unemp: figures by county FIPS
# code) and the states' names and postal codes (datasets: state.name, state.abb) as
# semicolon-separated text, every number exactly as R holds it.
# Usage: Rscript extract_county_unemployment.R > unemployment.txt
suppressPackageStartupMessages(library(maps))
data(unemp, package = "maps")
plain <- function(v) format(v, scientific = FALSE, trim = TRUE, digits = 15, drop0trailing = TRUE)
cat("kind;code;name;population;unemployment\n")
for (i in seq_along(state.name))
    cat("state;", state.abb[i], ";", state.name[i], ";;\n", sep = "")
for (i in seq_len(nrow(unemp)))
    cat("county;", unemp$fips[i], ";;", plain(unemp$pop[i]), ";", plain(unemp$unemp[i]), "\n",
        sep = "")
