file(MAKE_DIRECTORY "${WORK}")

if(CHECK STREQUAL "broken_machine")
  # A pay row without a symbol: refused with status 2 and a message naming file, place and rule.
  file(WRITE "${WORK}/broken.json" [=[{"machineID": "x", "symbols": [{"name": "A"}],
    "reels": [{"symbOrder": [0]}], "lines": [{"number": 1, "cells": [1]}],
    "payTable": [{"line": [-1, -1], "pay": 3}]}]=])
  foreach(sub rtp simulate report calc)
    execute_process(COMMAND "${SIM}" ${sub} "${WORK}/broken.json" RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT rc EQUAL 2)
      message(FATAL_ERROR "${sub}: expected exit status 2, got ${rc}")
    endif()
    if(NOT err MATCHES "broken.json: /payTable/0/line: a pay row without a symbol")
      message(FATAL_ERROR "${sub}: unexpected message: ${err}")
    endif()
  endforeach()
elseif(CHECK STREQUAL "bad_data")
  # Each refused with status 2 by every subcommand, the message naming the file, the JSON path and the
  # rule: never a wrong figure, an "Infinity %" or a run that never ends.
  set(base [=["machineID": "x", "symbols": [{"name": "A"}, {"name": "S"}, {"name": "W"}],
    "reels": [{"symbOrder": [0, 1, 0, 0]}, {"symbOrder": [0, 0, 1, 0]}, {"symbOrder": [1, 0, 0, 0]}],
    "lines": [{"number": 1, "cells": [2, 2, 2]}]]=])
  set(cases
    "free_spins|${base}, \"useScatter\": true, \"scatter_id\": 1, \"payTable\": [{\"line\": [0, 0, 0], \"pay\": 1}], \"scatterPayTable\": [{\"scattersCount\": 1, \"freeSpins\": 9}]|/scatterPayTable/0/freeSpins: free spins worth"
    "overflow|${base}, \"lines\": [{\"number\": 1, \"cells\": [1, 1, 1]}, {\"number\": 2, \"cells\": [2, 2, 2]}, {\"number\": 3, \"cells\": [3, 3, 3]}, {\"number\": 4, \"cells\": [1, 2, 3]}, {\"number\": 5, \"cells\": [3, 2, 1]}, {\"number\": 6, \"cells\": [1, 1, 2]}, {\"number\": 7, \"cells\": [2, 2, 1]}, {\"number\": 8, \"cells\": [3, 3, 2]}, {\"number\": 9, \"cells\": [2, 3, 3]}, {\"number\": 10, \"cells\": [1, 3, 1]}], \"payTable\": [{\"line\": [0, 0, 0], \"pay\": 100000, \"payMult\": 100}]|/payTable/0/payMult: the largest win can reach"
    "scatter_count|${base}, \"useScatter\": true, \"scatter_id\": 1, \"payTable\": [{\"line\": [0, 0, 0], \"pay\": 1}], \"scatterPayTable\": [{\"scattersCount\": 0, \"pay\": 5}]|/scatterPayTable/0/scattersCount: a count of 0 never pays"
    "pay_too_large|${base}, \"payTable\": [{\"line\": [0, 0, 0], \"pay\": 1e30}]|/payTable/0/pay: too large for an integer"
    "wild_id_without_useWild|${base}, \"wild_id\": 2, \"payTable\": [{\"line\": [0, 0, 0], \"pay\": 1}]|/wild_id: set while useWild is off: the game would play without a wild")
  foreach(c IN LISTS cases)
    string(REPLACE "|" ";" fields "${c}")
    list(GET fields 0 name)
    list(GET fields 1 body)
    list(GET fields 2 expected)
    file(WRITE "${WORK}/${name}.json" "{${body}}")
    foreach(sub rtp simulate par report calc)
      execute_process(COMMAND "${SIM}" ${sub} "${WORK}/${name}.json" --max-seconds 20
        RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 30)
      if(NOT rc EQUAL 2)
        message(FATAL_ERROR "${name}, ${sub}: expected exit status 2, got ${rc}\n${out}${err}")
      endif()
      if(NOT err MATCHES "${name}.json: ${expected}")
        message(FATAL_ERROR "${name}, ${sub}: unexpected message: ${err}")
      endif()
    endforeach()
  endforeach()
  # A name that is neither a file nor a machine id is refused as it was written.
  execute_process(COMMAND "${SIM}" rtp "${WORK}/nope.json" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "nope.json: no such machine file" OR err MATCHES "nope.json.json")
    message(FATAL_ERROR "missing file (${rc}): ${err}")
  endif()
  execute_process(COMMAND "${SIM}" rtp nope RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "^nope: no such machine file, nor a machine of that name in .*lucky_spin")
    message(FATAL_ERROR "missing id (${rc}): ${err}")
  endif()
elseif(CHECK STREQUAL "max_seconds")
  # A Monte Carlo far too long for its limit stops at it with what it has, and says so.
  execute_process(COMMAND "${SIM}" simulate lucky_spin --spins 100000000000 --threads 2 --max-seconds 1
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "stopped at the time limit after [0-9]+ of 100000000000 paid spins")
    message(FATAL_ERROR "simulate (${rc}):\n${out}${err}")
  endif()
  if(err MATCHES "\r")
    message(FATAL_ERROR "a progress bar was drawn into a pipe:\n${err}")
  endif()
  # A subcommand with nothing to show early is ended at the limit.
  execute_process(COMMAND "${SIM}" calc olympic --threads 2 --max-seconds 0.5
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc EQUAL 3 OR NOT err MATCHES "stopped at the time limit of 0.5 s")
    message(FATAL_ERROR "calc (${rc}):\n${out}${err}")
  endif()
  # A cycle too large for the time is not walked: the tool says how long it would take.
  execute_process(COMMAND "${SIM}" rtp "${SOURCE}/bench/machines/mysterious_500.json" --threads 2 --max-seconds 10
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "not walked: it would take about [0-9,.]+ s on 2 threads" OR NOT out MATCHES "RTP \\(exact\\)")
    message(FATAL_ERROR "rtp of a large cycle (${rc}):\n${out}${err}")
  endif()
elseif(CHECK STREQUAL "par_report")
  execute_process(COMMAND "${SIM}" par lucky_spin --threads 2 --spins 20000 --html "${WORK}/report.html"
    RESULT_VARIABLE rc OUTPUT_FILE "${WORK}/report.txt" ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "par (${rc}): ${err}")
  endif()
  file(READ "${WORK}/report.txt" text)
  if(NOT text MATCHES "RTP +87\\.5000 %" OR NOT text MATCHES "max win per single spin +31\\.80 total bets")
    message(FATAL_ERROR "unexpected sheet:\n${text}")
  endif()
  execute_process(COMMAND "${HTML_CHECK}" xml "${WORK}/report.html" "${WORK}/report.txt" RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the page and the text differ: ${out}${err}")
  endif()
  execute_process(COMMAND "${SIM}" par lucky_spin --threads 2 --spins 20000 --json RESULT_VARIABLE rc OUTPUT_VARIABLE json)
  string(JSON rtp GET "${json}" rtp)
  string(JSON exact GET "${json}" distribution exact)
  if(NOT rc EQUAL 0 OR NOT rtp MATCHES "^0\\.875" OR NOT exact)
    message(FATAL_ERROR "par --json (${rc}): ${json}")
  endif()
elseif(CHECK STREQUAL "exact_matches_walk")
  execute_process(COMMAND "${SIM}" rtp lucky_spin --brute-force --threads 2 RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "RTP \\(exact\\): +87\\.5000 %" OR NOT out MATCHES "run time: ")
    message(FATAL_ERROR "rtp failed (${rc}):\n${out}")
  endif()
elseif(CHECK STREQUAL "plot")
  execute_process(COMMAND "${SIM}" simulate lucky_spin --spins 20000 --threads 2 --json --plot "${WORK}/wins.svg"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\"paidSpins\": 20000")
    message(FATAL_ERROR "simulate failed (${rc}):\n${out}")
  endif()
  file(READ "${WORK}/wins.svg" svg)
  if(NOT svg MATCHES "^<svg " OR NOT svg MATCHES "</svg>" OR svg MATCHES "> *< ")
    message(FATAL_ERROR "not a usable SVG:\n${svg}")
  endif()
endif()
