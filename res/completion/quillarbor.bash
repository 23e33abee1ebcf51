# bash completion for quillarbor, the window: its options, and thesauri (*.lzma, *.dat)
# after --data. Words to look up are the user's own: nothing is offered for them.
# bash-completion loads it on first use.

_quillarbor()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --data)
            # A thesaurus (a term file or a MyThes file), or a folder on the way to one;
            # --data=FILE comes here too.
            _filedir '@(lzma|dat)'
            return
            ;;
    esac
    $split && return # another --option=VALUE

    # After "--", or beside a word, --selection and --clipboard, no option is offered.
    local i word ended="" looked=""
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if [[ -n $ended ]]; then
            looked=1
        elif [[ $word == -- ]]; then
            ended=1
        elif [[ $word == --data ]]; then
            ((i++))
        elif [[ $word == --selection || $word == --clipboard || $word != -* ]]; then
            looked=1
        fi
    done
    [[ -n $ended || $cur != -* ]] && return

    local options='--data --new-window --version --help'
    [[ -z $looked ]] && options+=' --selection --clipboard'
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
} &&
    complete -F _quillarbor quillarbor
