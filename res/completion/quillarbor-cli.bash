# bash completion for quillarbor-cli: its commands and options, thesauri (*.lzma, *.dat)
# after --data, and file names for build's SOURCE and OUT. bash-completion loads it on first
# use.

_quillarbor_cli()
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
        --mark)
            return # a PATTERN: nothing to offer
            ;;
    esac
    $split && return # another --option=VALUE

    # The words before the cursor: the options before the command, the command, and the
    # operands after it; "--" ends the options.
    local i word command="" ended="" operands=0
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if [[ -z $command ]]; then
            case $word in
                --data) ((i++)) ;;
                -*) ;;
                *) command=$word ;;
            esac
        elif [[ -z $ended && $word == -- ]]; then
            ended=1
        elif [[ -z $ended && $word == --mark ]]; then
            ((i++))
        elif [[ -n $ended || $word != -* ]]; then
            ((operands++))
        fi
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--data --help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W 'info roots reverse synonyms build thesauri' -- "$cur"))
        fi
        return
    fi

    if [[ -z $ended && $cur == -* ]]; then
        local options=--help
        if ((operands == 0)); then
            case $command in
                synonyms) options+=' --mark' ;;
                build) options+=' --utf8 --mythes' ;;
            esac
        fi
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # build's SOURCE and OUT are files; a PATTERN or a ROOT has nothing to offer.
    if [[ $command == build ]] && ((operands < 2)); then
        _filedir
    fi
} &&
    complete -F _quillarbor_cli quillarbor-cli
