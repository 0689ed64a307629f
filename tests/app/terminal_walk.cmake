# Runs shopclient with a script against the demo back end in a fresh data folder and checks
# what a person would see. Variables: CLIENT, SCRIPT, DATA_DIR.
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
execute_process(
  COMMAND "${CLIENT}" --script "${SCRIPT}" --data-dir "${DATA_DIR}" --screen 375x667
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE rc
  TIMEOUT 120)
file(REMOVE_RECURSE "${DATA_DIR}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "shopclient exited with ${rc}\n${out}\n${err}")
endif()
if(out MATCHES "\n! ")
  message(FATAL_ERROR "a command of the script failed:\n${out}")
endif()
foreach(expected "Screen: GuiteVC" "Screen: LoginVC" "Toast: 验证码错误" "> tap login:")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output lacks \"${expected}\":\n${out}")
  endif()
endforeach()
# After the login with the retyped code: the toast and the four tabs of the shell.
string(FIND "${out}" "> tap login:" at REVERSE)
string(SUBSTRING "${out}" ${at} -1 shell)
foreach(expected "Toast: 登录成功" "首页" "分类" "购物车" "我的" "> tab 我的" "个人中心")
  string(FIND "${shell}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "after the login the output lacks \"${expected}\":\n${out}")
  endif()
endforeach()
message("${out}")
